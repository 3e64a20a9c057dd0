/*
 * Puts damaged, missing and foreign save files in front of a fresh DataSaveBinary and checks what
 * its load makes of them. A table of damages, each with the fault it must be reported as, is run
 * with and without a good backup; further tests cover a damaged backup, a missing save and two
 * damages in quick succession. Each test writes its files first and then calls MakeData, which
 * sets a damaged file aside and fills both the memory and a new "data.bin" from the backup or with
 * an empty record. Files are built with the key from AES::aesKey(), so that only the intended
 * damage can make a read fail.
 */
#include "engine/platform/AtomicFile.h"
#include "persistence/AES.h"
#include "persistence/Base64.h"
#include "persistence/DataSaveBinary.h"
#include "persistence/SaveFileFormat.h"
#include "tests/persistence/SaveTestFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

namespace {

using Fault = SaveFileFormat::Fault;
namespace fs = std::filesystem;

// The gold amount marks which file a record came from: 100 is the save that gets damaged and 99
// its backup, so comparing with Progress(99) proves that the backup was used. All three value maps
// are filled.
BinaryData Progress(int gold) {
  BinaryData d;
  d._stringVal["currencygold"] = std::to_string(gold);
  d._intVal["lvDatalv"] = 7;
  d._floatVal["gameDatacurrentVer"] = 0.1f;
  for (int i = 0; i < 15; ++i) d._intVal["drilllv" + std::to_string(i)] = i;
  return d;
}

// Takes the string by value, so the good text stays intact. Bit 7 turns an ASCII character into a
// byte outside the Base64 alphabet.
std::string FlipBit(std::string s, size_t at, int bit) {
  s[at] = static_cast<char>(s[at] ^ (1 << bit));
  return s;
}

// Flips the lowest bit of s[at] that leaves a Base64 character, so the damage gets past the
// outer Base64 and reaches the cipher.
std::string FlipInAlphabet(const std::string& s, size_t at) {
  const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Only bits 0 to 6 are tried, which keeps the byte ASCII. For "A" (0x41), bit 0 gives "@", which
  // is not in the alphabet, and bit 1 gives "C", which is, so "C" is written.
  for (int bit = 0; bit < 7; ++bit) {
    std::string t = FlipBit(s, at, bit);
    if (alphabet.find(t[at]) != std::string_view::npos) return t;
  }
  return s;
}

// One way to spoil a save. make may ignore the good text and build its own file with the key, and
// fault is what the load must report for it.
struct Damage {
  const char* name;
  // Writes the damaged "data.bin" into the folder, given a good file's text and the key.
  std::function<void(const fs::path& file, const std::string& good, const std::string& key)> make;
  Fault fault;
};

void Write(const fs::path& file, const std::string& bytes) { engine::WriteFileAtomic(file, bytes); }

// A file is a record with version and checksum, turned to Base64, enciphered, and written as
// Base64 text again. Each row breaks one layer and leaves those outside it whole, so the fault
// names the layer where reading stops. The "| 1" in the truncated row makes the length odd (1000 /
// 2 = 500 becomes 501), and Base64 text with its padding never has an odd length.
const Damage kDamages[] = {
    {"empty", [](auto& f, auto&, auto&) { Write(f, ""); }, Fault::Empty},
    {"truncated", [](auto& f, auto& good, auto&) { Write(f, good.substr(0, (good.size() / 2) | 1)); }, Fault::NotCipherText},
    {"truncated at a block edge", [](auto& f, auto& good, auto&) {
       // The cut is made on the deciphered text's carrier, the raw cipher bytes, and encoded anew.
       // The outer Base64 is therefore valid and the length still fits whole blocks; only the
       // padding at the end is gone.
       auto bytes = *Base64::Decode(good);
       Write(f, Base64::Encode(bytes.substr(0, bytes.size() - 32)));
     }, Fault::CipherFailed},
    // An inner block deciphers to garbage, which is no longer Base64 text.
    {"one bit flipped in the first block", [](auto& f, auto& good, auto&) { Write(f, FlipInAlphabet(good, 3)); }, Fault::NotBase64},
    {"one bit flipped in the middle", [](auto& f, auto& good, auto&) { Write(f, FlipInAlphabet(good, good.size() / 2)); }, Fault::NotBase64},
    // The last block carries the padding, which no longer checks out.
    {"one bit flipped in the last block", [](auto& f, auto& good, auto&) { Write(f, FlipInAlphabet(good, good.size() - 8)); }, Fault::CipherFailed},
    {"one bit flipped to a non-Base64 byte", [](auto& f, auto& good, auto&) { Write(f, FlipBit(good, 10, 7)); }, Fault::NotCipherText},
    {"one bit flipped inside the record", [](auto& f, auto&, auto& key) {
       // The flip is made before enciphering, with the right key. Both Base64 layers and the
       // cipher pass, and only the checksum can notice it.
       std::string buffer = SaveFileFormat::EncodeBuffer(Progress(5));
       Write(f, AES::Encrypt(Base64::Encode(FlipBit(buffer, 30, 2)), key));
     }, Fault::BadChecksum},
    {"a foreign key", [](auto& f, auto&, auto&) {
       // A sound save in itself, but enciphered with a key the store does not use.
       Write(f, SaveFileFormat::EncodeFile(Progress(5), std::string(32, 'F')));
     }, Fault::CipherFailed},
    {"random bytes", [](auto& f, auto&, auto&) {
       // The fixed seed gives the same bytes on every run.
       std::mt19937 rng(7);
       std::string bytes(5000, '\0');
       for (auto& c : bytes) c = static_cast<char>(rng());
       Write(f, bytes);
     }, Fault::NotCipherText},
    {"a huge file", [](auto& f, auto&, auto&) {
       // Growing an empty file to one byte past the limit spares the test from building that much
       // content in memory.
       Write(f, "");
       fs::resize_file(f, SaveFileFormat::kMaxFileBytes + 1);
     }, Fault::TooLarge},
    {"a newer format", [](auto& f, auto&, auto& key) {
       // The record is wrapped as version 9 with a checksum that matches, so the version alone is
       // the reason to refuse it.
       std::string record = SaveFileFormat::WrapPayload(SaveFileFormat::EncodePayload(Progress(5)), 9);
       Write(f, AES::Encrypt(Base64::Encode(record), key));
     }, Fault::NewerVersion},
    // Damage that happens to hit the version field is damage, not a newer save.
    {"a damaged version field", [](auto& f, auto&, auto& key) {
       // Here the checksum is left as it was, unlike in the row above. The test holds only while
       // the checksum is judged before the version.
       std::string buffer = SaveFileFormat::EncodeBuffer(Progress(5));
       Write(f, AES::Encrypt(Base64::Encode(FlipBit(buffer, 5, 3)), key));
     }, Fault::BadChecksum},
    {"a folder in its place", [](auto& f, auto&, auto&) { fs::create_directory(f); }, Fault::Unreadable},
};

// Returns a marker text for a folder or an unreadable file, so that such cases can be compared
// like any other content.
std::string Contents(const fs::path& p) {
  if (fs::is_directory(p)) return "<folder>";
  return engine::ReadFile(p).value_or("<unreadable>");
}

TEST(DamagedSaveFile, IsKeptAsideAndTheStoreComesUpFromTheBackupOrEmpty) {
  for (bool withBackup : {true, false}) {
    for (const auto& damage : kDamages) {
      SCOPED_TRACE(std::string(damage.name) + (withBackup ? ", with a backup" : ", without a backup"));
      SaveTestFolder folder;
      const std::string key = AES::aesKey();
      const fs::path file = folder / "data.bin";
      damage.make(file, SaveFileFormat::EncodeFile(Progress(100), key), key);
      if (withBackup) Write(folder / "data.bin.bak", SaveFileFormat::EncodeFile(Progress(99), key));
      // Taken before the load, because MakeData moves the file away. A folder has no portable file
      // size, so it counts as 0.
      const std::string damaged = fs::is_directory(file) ? "<folder>" : Contents(file);
      const auto damagedSize = fs::is_directory(file) ? 0 : fs::file_size(file);

      DataSaveBinary store;
      ASSERT_NO_THROW(store.MakeData());
      const auto& report = store.loadReport();
      EXPECT_TRUE(report.damagedFile);
      EXPECT_EQ(report.newerVersion, damage.fault == Fault::NewerVersion);
      // Once the damaged file is out of the way, nothing of the player's can be overwritten, so
      // saving stays allowed.
      EXPECT_FALSE(report.savingBlocked);
      EXPECT_NE(report.fault.find(SaveFileFormat::Describe(damage.fault)), std::string::npos) << report.fault;
      EXPECT_EQ(store.StateJson()["damagedFile"], true);

      // Kept aside untouched, under a name that says so.
      ASSERT_FALSE(report.damagedFileKeptAs.empty());
      fs::path aside = report.damagedFileKeptAs;
      EXPECT_NE(aside.filename().string().find("data.bin.damaged-"), std::string::npos);
      // The oversized file is compared by size alone; its content is not read.
      if (damage.fault == Fault::TooLarge) {
        EXPECT_EQ(fs::file_size(aside), damagedSize);
      } else {
        EXPECT_EQ(Contents(aside), damaged);
      }

      // The record in memory and the new "data.bin" come from the backup, or are empty.
      EXPECT_EQ(store.binaryData == Progress(99), withBackup);
      EXPECT_EQ(store.binaryData.Empty(), !withBackup);
      EXPECT_EQ(report.restoredFromBackup, withBackup);
      // No SaveData has been called: the load itself must have left a readable file in place.
      auto now = SaveFileFormat::ReadFile(file, key);
      ASSERT_TRUE(now.ok()) << now.detail;
      EXPECT_TRUE(now.data == store.binaryData);

      EXPECT_TRUE(folder.Logged(engine::log::Level::Error,
                                damage.fault == Fault::NewerVersion ? "comes from a newer version of the game" : "cannot be read"));
      // The key must not turn up in the log, whatever the damage.
      EXPECT_FALSE(folder.LoggedAnywhere(key));
    }
  }
}

TEST(DamagedSaveFile, ADamagedBackupIsKeptAsideTooAndTheGameStartsEmpty) {
  SaveTestFolder folder;
  const std::string key = AES::aesKey();
  Write(folder / "data.bin", "not a save");
  Write(folder / "data.bin.bak", "not a save either");
  DataSaveBinary store;
  store.MakeData();
  EXPECT_TRUE(store.binaryData.Empty());
  EXPECT_EQ(folder.FilesWith("data.bin.damaged-").size(), 1u);
  EXPECT_EQ(folder.FilesWith("data.bin.bak.damaged-").size(), 1u);
  EXPECT_TRUE(SaveFileFormat::ReadFile(folder / "data.bin", key).ok());
  // The next saves rotate a good backup in again.
  store.SetInt("k", 1);
  // The save moves the readable "data.bin" that the load wrote into the backup's place.
  store.SaveData();
  EXPECT_TRUE(SaveFileFormat::ReadFile(folder / "data.bin.bak", key).ok());
}

// Beside a good "data.bin" the load never reads the backup; the first save of the run does,
// before it turns the backup over, and keeps a damaged one aside instead of writing over it.
TEST(DamagedSaveFile, ADamagedBackupBesideAGoodSaveIsKeptAsideBeforeItIsTurnedOver) {
  SaveTestFolder folder;
  const std::string key = AES::aesKey();
  Write(folder / "data.bin", SaveFileFormat::EncodeFile(Progress(42), key));
  Write(folder / "data.bin.bak", "damaged since it was written");
  DataSaveBinary store;
  store.MakeData();
  EXPECT_TRUE(store.binaryData == Progress(42));
  EXPECT_FALSE(store.loadReport().damagedFile);
  store.SetInt("k", 1);
  // The load had no reason to look at the backup, so it is this save that finds the damage and
  // sets the file aside.
  ASSERT_EQ(store.SaveData(), DataSaveBinary::SaveResult::Written);
  auto kept = folder.FilesWith("data.bin.bak.damaged-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(Contents(kept[0]), "damaged since it was written");
  EXPECT_TRUE(SaveFileFormat::ReadFile(folder / "data.bin.bak", key).data == Progress(42)) << "the file before this save";
  EXPECT_TRUE(folder.Logged(engine::log::Level::Error, "cannot be read"));
}

TEST(DamagedSaveFile, AMissingFileWithAGoodBackupIsRestored) {
  SaveTestFolder folder;
  const std::string key = AES::aesKey();
  Write(folder / "data.bin.bak", SaveFileFormat::EncodeFile(Progress(42), key));
  DataSaveBinary store;
  store.MakeData();
  EXPECT_TRUE(store.binaryData == Progress(42));
  EXPECT_TRUE(store.loadReport().restoredFromBackup);
  // A missing file is not a damaged one: the backup is restored, but no damage is reported.
  EXPECT_FALSE(store.loadReport().damagedFile);
  EXPECT_TRUE(SaveFileFormat::ReadFile(folder / "data.bin", key).data == Progress(42));
}

TEST(DamagedSaveFile, TwoDamagedLoadsInOneSecondKeepBothFiles) {
  SaveTestFolder folder;
  for (const char* text : {"first damage", "second damage"}) {
    Write(folder / "data.bin", text);
    // A new store for each round, as in two launches. The second round's text replaces the file
    // that the first load left behind.
    DataSaveBinary store;
    store.MakeData();
  }
  auto kept = folder.FilesWith("data.bin.damaged-");
  ASSERT_EQ(kept.size(), 2u);
  std::set<std::string> contents;
  // Two names alone would not prove it; comparing the contents shows that neither file was written
  // over the other.
  for (const auto& p : kept) contents.insert(Contents(p));
  EXPECT_EQ(contents, (std::set<std::string>{"first damage", "second damage"}));
}

}  // namespace
