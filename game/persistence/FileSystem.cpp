/*
 * Moves text between memory and three places: files in the document folder, the preference store
 * and the resource folder. Document files and preference copies are enciphered with the key from
 * AES::aesKey(), and so are the resources read by ReadResourceEncryptTextFile. Writers let their
 * failures out as exceptions, while the readers differ in what they do about a missing or
 * unreadable source. A caller that changes a preference here follows with FlushPrefs to have the
 * preference file written.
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

// Two copies of the document store and one of the JSON store, beside the few short preferences.
static_assert(3 * FileSystem::kMaxWrittenTextFileBytes + (size_t{1} << 20) <= engine::Prefs::kMaxFileBytes);

// Turns the read status into an errno value, so a caller can tell a missing file (ENOENT) from one
// over maxBytes (EFBIG); other failures become EIO.
std::string ReadOrThrow(const std::filesystem::path& path, size_t maxBytes) {
  engine::LimitedRead read = engine::ReadFileLimited(path, maxBytes);
  if (read.ok()) return std::move(read.text);
  const int code = read.status == engine::LimitedRead::Status::Missing    ? ENOENT
                   : read.status == engine::LimitedRead::Status::TooLarge ? EFBIG
                                                                          : EIO;
  throw std::system_error(code, std::generic_category(), "cannot read " + read.Refusal());
}

// Measures the enciphered text, which is what gets stored and is longer than the contents. A size
// exactly at the limit passes.
void CheckWrittenSize(std::string_view what, size_t cipherBytes) {
  if (cipherBytes <= FileSystem::kMaxWrittenTextFileBytes) return;
  throw std::length_error(fmt::format("{0} would be {1} bytes, more than the {2} it may hold (its copies must fit in the preference "
                                      "file); nothing was written",
                                      what, cipherBytes, FileSystem::kMaxWrittenTextFileBytes));
}

}  // namespace

std::filesystem::path FileSystem::pathForDocumentsFile(std::string_view fileName) { return engine::Platform::Get().DocumentPath(fileName); }

// Uses the file name as given, without adding ".txt", and makes no preference copy.
void FileSystem::WriteFileWithEncrypt(std::string_view fileName, std::string_view contents) {
  engine::WriteFileAtomic(pathForDocumentsFile(fileName), AES::Encrypt(contents, AES::aesKey()));
}

// A missing file throws here, whereas ReadEncryptFileOnlyText treats it as a normal case.
std::string FileSystem::ReadEncryptFile(std::string_view fileName) {
  return AES::Decrypt(ReadOrThrow(pathForDocumentsFile(fileName), kMaxTextFileBytes), AES::aesKey());
}

void FileSystem::WriteFileWithEncryptOnlyText(std::string_view fileName, std::string_view contents) {
  std::string cipher = AES::Encrypt(contents, AES::aesKey());
  const auto path = pathForDocumentsFile(fmt::format("{0}.txt", fileName));
  // Checked before either copy is touched. The file is then written before the preference, so a
  // failed file write throws with the earlier preference copy still in place.
  CheckWrittenSize(path.string(), cipher.size());
  engine::WriteFileAtomic(path, cipher);
  engine::Platform::Get().prefs().SetString(fileName, cipher);
}

std::string FileSystem::ReadEncryptFileOnlyText(std::string_view fileName) {
  auto path = pathForDocumentsFile(fmt::format("{0}.txt", fileName));
  std::string text;
  engine::LimitedRead read = engine::ReadFileLimited(path, kMaxTextFileBytes);
  if (read.ok()) {
    text = std::move(read.text);
  } else if (read.status != engine::LimitedRead::Status::Missing) {
    engine::log::Error("{0} cannot be read: {1}", path.string(), read.detail);
    // A file that exists but cannot be read gives the error text, not the preference copy, so an
    // older record does not silently take its place.
    return std::string(AES::_error);
  } else {
    engine::log::Info("{} is missing; looking at the preference store", path.string());
    if (engine::Settings::Get().GetBool("VxGameControl.deleteSaveFile")) {
      text = engine::Platform::Get().prefs().GetString(fileName);
    }
  }
  // Reached with a 0-byte file too: that gives an empty text without a look at the preference
  // copy.
  if (text.empty()) return {};
  return AES::Decrypt(text, AES::aesKey());
}

void FileSystem::SavePlayerPrefs(std::string_view text) {
  std::string cipher = AES::Encrypt(text, AES::aesKey());
  CheckWrittenSize(fmt::format("the preference {0}", kPrefsCopyKey), cipher.size());
  engine::Platform::Get().prefs().SetString(kPrefsCopyKey, cipher);
}

std::string FileSystem::GetPlayerPrefsData() {
  std::string cipher = engine::Platform::Get().prefs().GetString(kPrefsCopyKey);
  // Nothing stored means an empty text; there is no cipher text to decipher.
  if (cipher.empty()) return {};
  return AES::Decrypt(cipher, AES::aesKey());
}

// Failures are logged and not passed on, so the pause and quit handlers that call this can finish.
void FileSystem::FlushPrefs() {
  try {
    engine::Platform::Get().prefs().Save();
  } catch (const std::exception& e) {
    engine::log::Error("cannot write the preferences: {}", e.what());
  }
}

std::filesystem::path FileSystem::ResourcePath(std::string_view name) {
  return engine::assets::Path("resources") / (std::string(name) + ".txt");
}

namespace {

// Both resource readers come through here, so a missing resource throws and is never taken for an
// empty one.
std::string ReadResource(std::string_view name) {
  engine::LimitedRead read = engine::ReadFileLimited(FileSystem::ResourcePath(name), FileSystem::kMaxResourceBytes);
  if (read.status == engine::LimitedRead::Status::Missing) {
    throw std::runtime_error(fmt::format("resource {} is missing ({})", name, read.file.string()));
  }
  if (!read.ok()) throw std::runtime_error(fmt::format("resource {} cannot be read ({})", name, read.Refusal()));
  return std::move(read.text);
}

}  // namespace

std::string FileSystem::ReadResourceTextFile(std::string_view name) {
  const std::string text = ReadResource(name);
  std::string out;
  out.reserve(text.size());
  // Drops every carriage return, so "a\r\nb" becomes "a\nb" and line splitting does not depend on
  // how the file was saved.
  for (char c : text) {
    if (c != '\r') out += c;
  }
  // Trims blanks at both ends only. For " \n12 \n" first is 2 and last is 3, which gives "12"; a
  // text of nothing but blanks returns early, so last is valid below.
  auto first = out.find_first_not_of(" \t\n\v\f");
  if (first == std::string::npos) return {};
  auto last = out.find_last_not_of(" \t\n\v\f");
  return out.substr(first, last - first + 1);
}

// The text goes to Decrypt exactly as read, without the trimming that ReadResourceTextFile does.
std::string FileSystem::ReadResourceEncryptTextFile(std::string_view name) {
  return AES::Decrypt(ReadResource(name), AES::aesKey());
}
