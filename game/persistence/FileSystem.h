#pragma once
// The game's files: where they live in the document folder, whole-file text reads and
// writes (plain or through the text cipher), and the read-only text resources that ship
// with the game (<assets>/resources/<name>.txt).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class FileSystem {
 public:
  static constexpr std::string_view _documents = "Documents";

  // The enciphered text files of the document stores are read up to this size, like data.bin.
  static constexpr size_t kMaxTextFileBytes = size_t{16} << 20;
  // ... and written up to this one: each "<name>.txt" also leaves copies of its cipher text in
  // the preference file (the document store two, the JSON store one), and the preference file
  // is read back only within its own cap. A larger text is refused whole (std::length_error).
  static constexpr size_t kMaxWrittenTextFileBytes = size_t{5} << 20;
  // Resources ship with the game; anything larger is not one of ours.
  static constexpr size_t kMaxResourceBytes = size_t{16} << 20;

  // Full path of the named file in the document folder, by platform.
  static std::filesystem::path pathForDocumentsFile(std::string_view fileName);

  // Enciphers the contents and replaces the file of exactly that name (atomically).
  // Throws std::system_error when the file cannot be written.
  static void WriteFileWithEncrypt(std::string_view fileName, std::string_view contents);
  // The deciphered contents ("error" when they do not decipher). Throws std::system_error
  // naming the file when it is missing, is not a regular file or is over kMaxTextFileBytes,
  // and AES::NotBase64 when it is not cipher text at all.
  static std::string ReadEncryptFile(std::string_view fileName);

  // Like WriteFileWithEncrypt for "<name>.txt", and keeps the same cipher text in the
  // preference store under the name itself. A cipher text over kMaxWrittenTextFileBytes is
  // refused before anything is written (std::length_error naming the file).
  static void WriteFileWithEncryptOnlyText(std::string_view fileName, std::string_view contents);
  // "<name>.txt" deciphered; when it is missing, the preference copy is used only if the
  // developer setting VxGameControl.deleteSaveFile is on. Empty text for nothing found; "error"
  // (as for text that does not decipher) for a file that cannot be read: not a regular file,
  // or over kMaxTextFileBytes.
  static std::string ReadEncryptFileOnlyText(std::string_view fileName);

  // The text enciphered under the preference key "datafile", and back (refused like
  // WriteFileWithEncryptOnlyText when the cipher text is too large).
  static void SavePlayerPrefs(std::string_view text);
  static std::string GetPlayerPrefsData();

  // Writes the preference store to disk if it changed (it holds the stores' copies, which must
  // not be lost either); a failure is logged, as the stores' own files are written already.
  static void FlushPrefs();

  // The resource's text with carriage returns removed and white space trimmed at both ends.
  // Throws std::runtime_error naming the resource when it is missing.
  static std::string ReadResourceTextFile(std::string_view name);
  // The resource's text deciphered (not trimmed): "error" when it does not decipher.
  static std::string ReadResourceEncryptTextFile(std::string_view name);
  static std::filesystem::path ResourcePath(std::string_view name);
};
