/*
 * Checks the layers that turn save text into what lies on disk: strict Base64, AES with its result
 * in Base64, AES256 on whole blocks, and the FileSystem calls that write enciphered files and
 * preference copies. The AES round trips and failures pass their keys in directly. The other
 * cipher and file tests lean on keys from the shared Settings, so they create a SaveTestFolder
 * first. The ciphers differ in how they fail: AES::Decrypt gives "error" or throws, TryDecrypt
 * gives an empty optional with a reason, and AES256 gives empty text.
 */
#include "engine/core/Settings.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Platform.h"
#include "persistence/AES.h"
#include "persistence/AES256.h"
#include "persistence/Base64.h"
#include "persistence/FileSystem.h"
#include "tests/persistence/SaveTestFolder.h"

#include <gtest/gtest.h>

namespace {

// The three key lengths AES knows: 16, 24 and 32 bytes.
const std::string kKey16 = "0123456789abcdef";
const std::string kKey24 = "0123456789abcdef01234567";
const std::string kKey32 = "0123456789abcdef0123456789abcdef";

TEST(Base64, RoundTripsEveryLengthAndRejectsNonCanonicalText) {
  std::string bytes;
  // bytes grows by one at the end of each pass, so n is also its length. Lengths 0 to 39 cover all
  // three remainders modulo 3, and with them no padding, one "=" and two.
  for (int n = 0; n < 40; ++n) {
    auto decoded = Base64::Decode(Base64::Encode(bytes));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, bytes);
    // The cast keeps the low byte, so the values spread over the whole byte range: n = 7 gives
    // 259, stored as 3.
    bytes.push_back(static_cast<char>(n * 37));
  }
  EXPECT_EQ(Base64::Encode("Man"), "TWFu");
  EXPECT_EQ(Base64::Encode("Ma"), "TWE=");
  // Missing padding, padding in the middle, a lone character that cannot fill a byte, text after
  // the padding, line breaks, a foreign character and a leading space. Accepting some of these
  // would let a changed file pass as intact.
  for (std::string_view bad : {"TWE", "TW=u", "T===", "TWE=TWE=", "TW\nu", "TWE=\n", "TWu*", " TWFu"}) {
    EXPECT_FALSE(Base64::Decode(bad)) << bad;
  }
}

// Padding is added even when there is nothing to pad, so empty text becomes one full block of 16
// bytes.
TEST(AES, EmptyTextIsOneBlockAndEveryKeySizeRoundTrips) {
  for (const auto& key : {kKey16, kKey24, kKey32}) {
    std::string cipher = AES::Encrypt("", key);
    EXPECT_EQ(Base64::Decode(cipher)->size(), 16u);
    EXPECT_EQ(AES::Decrypt(cipher, key), "");
    // The text is 26 ASCII bytes and 6 others, 32 in all. It fills two blocks exactly, so this
    // covers padding that starts on a block edge as well as bytes above 127.
    std::string text = "gold 12345678901234567890 \xea\xb3\xa8\xeb\x93\x9c";
    EXPECT_EQ(AES::Decrypt(AES::Encrypt(text, key), key), text);
  }
}

TEST(AES, FailuresGiveErrorOrTheCallersException) {
  std::string cipher = AES::Encrypt("some saved text that spans blocks", kKey32);
  // A different key almost always breaks the padding; when it happens to look valid the text
  // is still not the original.
  std::string other = AES::Decrypt(cipher, "fedcba9876543210fedcba9876543210");
  EXPECT_NE(other, "some saved text that spans blocks");
  // Twelve characters are valid Base64 for 9 bytes, so this passes the Base64 step and fails on
  // the block length.
  EXPECT_EQ(AES::Decrypt(cipher.substr(0, 12), kKey32), "error");  // not whole blocks
  EXPECT_EQ(AES::Decrypt("", kKey32), "error");
  EXPECT_THROW(AES::Decrypt("not base64!", kKey32), AES::NotBase64);
  EXPECT_THROW(AES::Encrypt("x", "short key"), AES::BadKey);
  EXPECT_THROW(AES::Decrypt(cipher, "short key"), AES::BadKey);

  AES::DecryptFault why = AES::DecryptFault::None;
  // The same input makes Decrypt throw above. TryDecrypt reports it through the empty result and
  // why instead.
  EXPECT_FALSE(AES::TryDecrypt("not base64!", kKey32, &why));
  EXPECT_EQ(why, AES::DecryptFault::NotBase64);
  // A text that really is "error" is told apart from a failure.
  auto real = AES::TryDecrypt(AES::Encrypt("error", kKey32), kKey32, &why);
  ASSERT_TRUE(real);
  EXPECT_EQ(*real, "error");
  // why still held NotBase64 from the call before, so a success has to reset it.
  EXPECT_EQ(why, AES::DecryptFault::None);
}

TEST(AES, KeysComeFromTheSettings) {
  SaveTestFolder folder;
  auto& settings = engine::Settings::Get();
  EXPECT_EQ(AES::aesKey(), settings.GetString("AES.aesKey"));
  EXPECT_TRUE(AES::ValidKeyLength(AES::aesKey().size()));
  EXPECT_EQ(AES256::key().size(), 32u);
  EXPECT_EQ(AES256::iv().size(), 16u);
  // aesKey follows the setting as it is now, not as it was at the first call, so a changed key
  // takes effect at once.
  settings.Set("AES.aesKey", kKey16);
  EXPECT_EQ(AES::aesKey(), kKey16);
}

// No padding is added here, so the text must be a multiple of 16 bytes long, and decrypt must get
// the same key and iv as encrypt.
TEST(AES256, RoundTripsWholeBlocksAndGivesEmptyTextOtherwise) {
  SaveTestFolder folder;
  const std::string text32 = "exactly thirty-two bytes of text";
  ASSERT_EQ(text32.size(), 32u);
  EXPECT_EQ(AES256::decrypt(AES256::encrypt(text32)), text32);
  EXPECT_EQ(AES256::decrypt(AES256::encrypt(text32, kKey16), kKey16), text32);
  EXPECT_EQ(AES256::decrypt(AES256::encrypt(text32, kKey24, "iv-of-16-bytes!!"), kKey24, "iv-of-16-bytes!!"), text32);
  // This text is 20 bytes long, one block and 4 bytes over.
  EXPECT_EQ(AES256::encrypt("not a multiple of 16"), "");
  EXPECT_EQ(AES256::encrypt(text32, "bad key"), "");
  EXPECT_EQ(AES256::encrypt(text32, kKey32, "short iv"), "");
  EXPECT_EQ(AES256::decrypt("%%%"), "");
  // Valid Base64, but the 12 bytes in it do not make a block. The line above fails one step
  // earlier, on the Base64 itself.
  EXPECT_EQ(AES256::decrypt(Base64::Encode("twelve bytes")), "");
}

TEST(FileSystem, EncipheredFilesAndPreferenceCopies) {
  SaveTestFolder folder;
  FileSystem::WriteFileWithEncrypt("plain.name", "contents");
  ASSERT_TRUE(std::filesystem::exists(folder / "plain.name"));
  auto raw = engine::ReadFile(folder / "plain.name");
  // The cipher text has to be one unbroken line, since the strict decoder refuses line breaks.
  EXPECT_EQ(raw->find('\n'), std::string::npos);
  EXPECT_EQ(AES::Decrypt(*raw, AES::aesKey()), "contents");
  EXPECT_EQ(FileSystem::ReadEncryptFile("plain.name"), "contents");
  EXPECT_THROW(FileSystem::ReadEncryptFile("missing.name"), std::system_error);

  FileSystem::WriteFileWithEncryptOnlyText("saveData", "document");
  auto cipher = engine::ReadFile(folder / "saveData.txt");
  ASSERT_TRUE(cipher);
  // This variant adds ".txt" to the file name and also stores the same cipher text in the
  // preferences, under the name without the ending.
  EXPECT_EQ(engine::Platform::Get().prefs().GetString("saveData"), *cipher);
  EXPECT_EQ(FileSystem::ReadEncryptFileOnlyText("saveData"), "document");

  // Missing file: the preference copy is consulted only with the developer switch on.
  std::filesystem::remove(folder / "saveData.txt");
  engine::Settings::Get().Set("VxGameControl.deleteSaveFile", false);
  EXPECT_EQ(FileSystem::ReadEncryptFileOnlyText("saveData"), "");
  engine::Settings::Get().Set("VxGameControl.deleteSaveFile", true);
  EXPECT_EQ(FileSystem::ReadEncryptFileOnlyText("saveData"), "document");

  EXPECT_EQ(FileSystem::GetPlayerPrefsData(), "");
  FileSystem::SavePlayerPrefs("copy");
  // The preference copy is stored enciphered under "datafile", and GetPlayerPrefsData deciphers it
  // on the way back.
  EXPECT_NE(engine::Platform::Get().prefs().GetString("datafile"), "copy");
  EXPECT_EQ(FileSystem::GetPlayerPrefsData(), "copy");
}

}  // namespace
