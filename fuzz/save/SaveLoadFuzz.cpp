// The store's whole load at a start of the game, fed from below the cipher. The input is one
// inner layer of "data.bin"; the harness builds every layer above it (with a length and a
// checksum that hold, where the first byte asks for them) and enciphers the result under the
// build's key, so mutations reach the Base64, header, record and value checks instead of dying
// at the cipher's padding, as they do when the whole file is fuzzed. The file goes into a
// folder of its own and DataSaveBinary::MakeData loads it, recovery and all.
//
// First byte: bits 0-1 pick what the rest is,
//   0  the deciphered text (layer 2, Base64),
//   1  the buffer (layer 3: header, payload, checksum, padding),
//   2  the payload (MessagePack), under a valid header and checksum,
//   3  version and flags (2 + 2 bytes, little-endian), then the payload, under a valid length
//      and checksum (reaches the newer-version and flag checks);
// bit 2 puts a good backup beside it.
//
// Checked: the load never throws; a file the format reader accepts is adopted as it is and left
// untouched; any other is kept aside byte for byte, told apart as newer or damaged, and the
// game comes up from the backup or empty with a readable "data.bin"; a save afterwards writes
// what memory holds.
//
// Every refused file logs an error line: run with -close_fd_mask=2, e.g.
//   save_load_fuzz -close_fd_mask=2 -max_total_time=600 CORPUS fuzz/save/load-seeds
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Platform.h"
#include "persistence/AES.h"
#include "persistence/Base64.h"
#include "persistence/DataSaveBinary.h"
#include "persistence/SaveFileFormat.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

struct Setup {
  fs::path folder;
  std::string key;
  std::string backupFile;
  BinaryData backupData;
  ~Setup() {
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
  }
};

const Setup& Get() {
  static const Setup setup = [] {
    engine::log::SetVerbose(false);
    engine::Settings::Get().LoadFile(DS_SOURCE_DIR "/assets/settings.json");
    Setup s;
    // A memory-backed folder when there is one: every run writes a few files.
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    s.folder = base / ("ds-load-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(s.folder);
    engine::Platform::Get().SetDocumentFolder(s.folder);
    s.key = AES::aesKey();
    s.backupData._intVal["lvDatalv"] = 4;
    s.backupData._stringVal["currencygold"] = "123456";
    s.backupFile = SaveFileFormat::EncodeFile(s.backupData, s.key);
    return s;
  }();
  return setup;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string Frame(std::string_view rest) {
  uint16_t version = 1, flags = 0;
  if (rest.size() >= 4) {
    version = static_cast<uint16_t>(static_cast<uint8_t>(rest[0]) | static_cast<uint8_t>(rest[1]) << 8);
    flags = static_cast<uint16_t>(static_cast<uint8_t>(rest[2]) | static_cast<uint8_t>(rest[3]) << 8);
    rest.remove_prefix(4);
  }
  return SaveFileFormat::WrapPayload(rest, version, flags);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const Setup& s = Get();
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const bool withBackup = data[0] & 4;

  std::string text;
  switch (data[0] & 3) {
    case 0: text = std::string(rest); break;
    case 1: text = Base64::Encode(rest); break;
    case 2: text = Base64::Encode(SaveFileFormat::WrapPayload(rest)); break;
    default: text = Base64::Encode(Frame(rest)); break;
  }
  const std::string file = AES::Encrypt(text, s.key);
  if (file.size() > SaveFileFormat::kMaxFileBytes) return 0;

  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(s.folder, ec)) fs::remove_all(entry.path(), ec);
  engine::WriteFileAtomic(s.folder / "data.bin", file);
  if (withBackup) engine::WriteFileAtomic(s.folder / "data.bin.bak", s.backupFile);

  const SaveFileFormat::Decoded expected = SaveFileFormat::DecodeFile(file, s.key);
  DataSaveBinary store;
  store.MakeData();
  const auto& report = store.loadReport();
  if (expected.ok()) {
    Check(!report.damagedFile && !report.newerVersion && !report.restoredFromBackup);
    Check(store.binaryData == expected.data);
    Check(engine::ReadFile(s.folder / "data.bin") == file);
  } else {
    Check(report.damagedFile && !report.savingBlocked);
    Check(report.newerVersion == (expected.fault == SaveFileFormat::Fault::NewerVersion));
    Check(!report.damagedFileKeptAs.empty() && engine::ReadFile(report.damagedFileKeptAs) == file);
    Check(report.restoredFromBackup == withBackup);
    Check(withBackup ? store.binaryData == s.backupData : store.binaryData.Empty());
    auto now = SaveFileFormat::ReadFile(s.folder / "data.bin", s.key);
    Check(now.ok() && now.data == store.binaryData);
  }
  store.SetInt("fuzz", 1);
  Check(store.SaveData() == DataSaveBinary::SaveResult::Written);
  auto saved = SaveFileFormat::ReadFile(s.folder / "data.bin", s.key);
  Check(saved.ok() && saved.data == store.binaryData);
  return 0;
}
