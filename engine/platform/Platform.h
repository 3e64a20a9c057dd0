#pragma once
// What the device supplies: the document folder, the preference store and network
// reachability. One process-wide instance; the executable configures it at start.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Integers and texts by key, kept in "prefs.json" in the document folder and written to
// disk (atomically) only by Save(). A file that cannot be read (damaged, larger than
// kMaxFileBytes, not a file) is moved aside and the store starts empty.
class Prefs {
 public:
  // Like "data.bin": the preferences hold a few short texts; anything near this is not ours.
  static constexpr size_t kMaxFileBytes = size_t{16} << 20;

  explicit Prefs(std::filesystem::path file);

  bool HasKey(std::string_view key) const;
  int GetInt(std::string_view key, int fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  // Writes the store to disk if it changed since the last write. Throws when the write fails,
  // when the file could be neither read nor moved aside at start (it is never overwritten), or
  // when the store would be larger than kMaxFileBytes (std::length_error: the next start would
  // refuse it; the file on disk stays as it was).
  void Save();
  const std::filesystem::path& file() const { return file_; }
  // A number that changes whenever a value changes, and differs between stores (each store
  // starts with a new one): a reader may keep what it read as long as this stays the same.
  uint64_t version() const { return version_; }

 private:
  void Changed();

  std::filesystem::path file_;
  uint64_t version_ = 0;
  nlohmann::json doc_ = nlohmann::json::object();
  bool dirty_ = false;
  bool blocked_ = false;
};

class Platform {
 public:
  static Platform& Get();

  // $XDG_DATA_HOME/drillstone, else ~/.local/share/drillstone, unless set (--data-dir).
  static std::filesystem::path DefaultDocumentFolder();
  void SetDocumentFolder(const std::filesystem::path& folder);
  // Created on first use.
  const std::filesystem::path& DocumentFolder();
  // Where a document file lives, by the platform's rules: on Android beside the persistent
  // data folder (in its parent), on iOS 8 and later and on the desktop inside it.
  std::filesystem::path DocumentPath(std::string_view fileName);

  // Leaves through the Android quit-helper plug-in: true when the plug-in took the process
  // down. Android builds set it; elsewhere (and when it fails) the application quits itself.
  std::function<bool()> quitHelper;

  Prefs& prefs();

  // The clipboard. A back end with a system clipboard (the window) connects it through the
  // two hooks; without them (headless) the text is kept here.
  std::string ClipboardText() const;
  void SetClipboardText(std::string text);
  std::function<std::string()> clipboardGet;
  std::function<void(const std::string&)> clipboardSet;

  // True when an interface other than loopback is up, unless the setting
  // Platform.forceOffline is on or a test has forced an answer.
  bool NetworkReachable();
  void ForceNetwork(std::optional<bool> reachable) { forcedNetwork_ = reachable; }

 private:
  std::filesystem::path documentFolder_;
  bool folderReady_ = false;
  std::unique_ptr<Prefs> prefs_;
  std::optional<bool> forcedNetwork_;
  std::string clipboard_;
  std::optional<std::chrono::steady_clock::time_point> networkCheckedAt_;
  bool networkUp_ = false;
};

}  // namespace engine
