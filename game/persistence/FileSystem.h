#pragma once
// The game's files: where they live in the document folder, whole-file text reads and
// writes (plain or through the text cipher), and the read-only text resources that ship
// with the game (<assets>/resources/<name>.txt).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class FileSystem {
 public:
  static constexpr std::string_view _documents = "Documents";

  // Full path of the named file in the document folder, by platform.
  static std::filesystem::path pathForDocumentsFile(std::string_view fileName);

  // Enciphers the contents and replaces the file of exactly that name (atomically).
  // Throws std::system_error when the file cannot be written.
  static void WriteFileWithEncrypt(std::string_view fileName, std::string_view contents);
  // The deciphered contents ("error" when they do not decipher). Throws std::system_error
  // when the file cannot be read and AES::NotBase64 when it is not cipher text at all.
  static std::string ReadEncryptFile(std::string_view fileName);

  // Like WriteFileWithEncrypt for "<name>.txt", and keeps the same cipher text in the
  // preference store under the name itself.
  static void WriteFileWithEncryptOnlyText(std::string_view fileName, std::string_view contents);
  // "<name>.txt" deciphered; when it is missing, the preference copy is used only if the
  // developer setting VxGameControl.deleteSaveFile is on. Empty text for nothing found.
  static std::string ReadEncryptFileOnlyText(std::string_view fileName);

  // The text enciphered under the preference key "datafile", and back.
  static void SavePlayerPrefs(std::string_view text);
  static std::string GetPlayerPrefsData();

  // The resource's text with carriage returns removed and white space trimmed at both ends.
  // Throws std::runtime_error naming the resource when it is missing.
  static std::string ReadResourceTextFile(std::string_view name);
  // The resource's text deciphered (not trimmed): "error" when it does not decipher.
  static std::string ReadResourceEncryptTextFile(std::string_view name);
  static std::filesystem::path ResourcePath(std::string_view name);
};
