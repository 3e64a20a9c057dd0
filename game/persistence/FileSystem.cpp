/*
 * Moves whole texts between the caller and three places: the document folder, the preference store
 * and the shipped resources. The enciphered paths take the key from AES::aesKey() on each call, so
 * a text reads back only under the key it was written with. Nothing is cached here.
 */
#include "persistence/FileSystem.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Platform.h"
#include "persistence/AES.h"

#include <fmt/format.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace {

constexpr std::string_view kPrefsCopyKey = "datafile";

// Reads errno straight after the failed read. ENOENT stands in when it is 0, so the exception
// never carries the code for success.
std::string ReadOrThrow(const std::filesystem::path& path) {
  auto text = engine::ReadFile(path);
  if (!text) throw std::system_error(errno ? errno : ENOENT, std::generic_category(), "cannot read " + path.string());
  return *text;
}

}  // namespace

std::filesystem::path FileSystem::pathForDocumentsFile(std::string_view fileName) { return engine::Platform::Get().DocumentPath(fileName); }

void FileSystem::WriteFileWithEncrypt(std::string_view fileName, std::string_view contents) {
  engine::WriteFileAtomic(pathForDocumentsFile(fileName), AES::Encrypt(contents, AES::aesKey()));
}

std::string FileSystem::ReadEncryptFile(std::string_view fileName) {
  return AES::Decrypt(ReadOrThrow(pathForDocumentsFile(fileName)), AES::aesKey());
}

void FileSystem::WriteFileWithEncryptOnlyText(std::string_view fileName, std::string_view contents) {
  std::string cipher = AES::Encrypt(contents, AES::aesKey());
  // The file is written before the preference. If that throws, the preference keeps its earlier
  // text.
  engine::WriteFileAtomic(pathForDocumentsFile(fmt::format("{0}.txt", fileName)), cipher);
  engine::Platform::Get().prefs().SetString(fileName, cipher);
}

std::string FileSystem::ReadEncryptFileOnlyText(std::string_view fileName) {
  auto path = pathForDocumentsFile(fmt::format("{0}.txt", fileName));
  std::string text;
  // Any failed read counts as missing here, whereas DataSaveJson::Load tells the two apart.
  if (auto file = engine::ReadFile(path)) {
    text = std::move(*file);
  } else {
    engine::log::Info("{} is missing; looking at the preference store", path.string());
    if (engine::Settings::Get().GetBool("VxGameControl.deleteSaveFile")) {
      text = engine::Platform::Get().prefs().GetString(fileName);
    }
  }
  // An empty file or preference means nothing stored, and is not passed to Decrypt.
  if (text.empty()) return {};
  return AES::Decrypt(text, AES::aesKey());
}

void FileSystem::SavePlayerPrefs(std::string_view text) {
  engine::Platform::Get().prefs().SetString(kPrefsCopyKey, AES::Encrypt(text, AES::aesKey()));
}

std::string FileSystem::GetPlayerPrefsData() {
  std::string cipher = engine::Platform::Get().prefs().GetString(kPrefsCopyKey);
  if (cipher.empty()) return {};
  return AES::Decrypt(cipher, AES::aesKey());
}

std::filesystem::path FileSystem::ResourcePath(std::string_view name) {
  return engine::assets::Path("resources") / (std::string(name) + ".txt");
}

std::string FileSystem::ReadResourceTextFile(std::string_view name) {
  auto text = engine::ReadFile(ResourcePath(name));
  if (!text) throw std::runtime_error(fmt::format("resource {} is missing ({})", name, ResourcePath(name).string()));
  std::string out;
  out.reserve(text->size());
  for (char c : *text) {
    if (c != '\r') out += c;
  }
  auto first = out.find_first_not_of(" \t\n\v\f");
  // Text of white space alone has no first character to keep, so it ends here before the positions
  // are used.
  if (first == std::string::npos) return {};
  auto last = out.find_last_not_of(" \t\n\v\f");
  // Both ends are inclusive, hence the + 1. From " a\r\nb\r\n" the loop leaves " a\nb\n"; first is
  // 1 and last is 3, so three characters remain: "a\nb".
  return out.substr(first, last - first + 1);
}

std::string FileSystem::ReadResourceEncryptTextFile(std::string_view name) {
  auto text = engine::ReadFile(ResourcePath(name));
  if (!text) throw std::runtime_error(fmt::format("resource {} is missing ({})", name, ResourcePath(name).string()));
  return AES::Decrypt(*text, AES::aesKey());
}
