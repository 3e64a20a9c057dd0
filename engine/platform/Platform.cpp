#include "engine/platform/Platform.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/QuitHelper.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <ifaddrs.h>
#include <net/if.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace {
std::atomic<uint64_t> prefsVersions{0};
}  // namespace

void Prefs::Changed() {
  dirty_ = true;
  version_ = prefsVersions.fetch_add(1, std::memory_order_relaxed) + 1;
}

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)), version_(prefsVersions.fetch_add(1, std::memory_order_relaxed) + 1) {
  RemoveStaleTemporaries(file_);
  auto read = ReadFileLimited(file_, kMaxFileBytes);
  if (read.status == LimitedRead::Status::Missing) return;
  std::string why;
  if (read.ok()) {
    auto parsed = nlohmann::json::parse(read.text, nullptr, false);
    if (parsed.is_object()) {
      doc_ = std::move(parsed);
      return;
    }
    why = read.text.empty() ? "0 bytes" : "not a JSON object";
  } else {
    why = read.detail;
  }
  // Never overwrite what we could not read: keep it aside and start empty.
  std::string error;
  auto aside = MoveAside(file_, why, &error);
  if (!aside) {
    blocked_ = true;
    log::Error("preference file {} cannot be read ({}) nor moved aside ({}); preferences are not saved this run", file_.string(), why,
               error);
    return;
  }
  log::Error("preference file {} cannot be read ({}); kept as {}", file_.string(), why, aside->string());
}

bool Prefs::HasKey(std::string_view key) const { return doc_.contains(std::string(key)); }

int Prefs::GetInt(std::string_view key, int fallback) const {
  auto it = doc_.find(std::string(key));
  // A value of another type counts as absent: the text "5" or the number 5.0 gives the fallback,
  // though HasKey is true for it.
  if (it == doc_.end() || !it->is_number_integer()) return fallback;
  return it->get<int>();
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) const {
  auto it = doc_.find(std::string(key));
  if (it == doc_.end() || !it->is_string()) return std::string(fallback);
  return it->get<std::string>();
}

// Writing the value a key already holds changes nothing: Save has nothing to write for it.
void Prefs::SetInt(std::string_view key, int value) {
  auto& slot = doc_[std::string(key)];
  if (slot.is_number_integer() && slot.get<int64_t>() == value) return;
  slot = value;
  Changed();
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  auto& slot = doc_[std::string(key)];
  if (slot.is_string() && slot.get_ref<const std::string&>() == value) return;
  slot = std::string(value);
  Changed();
}

void Prefs::DeleteKey(std::string_view key) {
  if (doc_.erase(std::string(key)) > 0) Changed();
}

void Prefs::Save() {
  if (!dirty_) return;
  if (blocked_) throw std::runtime_error(file_.string() + " could not be read at start and is left as it was");
  std::string text = doc_.dump(2);
  // What is written must read back at the next start: a file over the cap would be refused
  // there and every preference lost with it.
  if (text.size() > kMaxFileBytes) {
    throw std::length_error(file_.string() + " would be " + std::to_string(text.size()) + " bytes, more than the " +
                            std::to_string(kMaxFileBytes) + " it may hold; it is left as it was");
  }
  WriteFileAtomic(file_, text);
  dirty_ = false;
}

Platform& Platform::Get() {
  // Built once, on the first call, with the Android hook in place before anyone gets the
  // reference.
  static Platform platform = [] {
    Platform p;
#if defined(__ANDROID__)
    p.quitHelper = android::QuitHelperExit;
#endif
    return p;
  }();
  return platform;
}

std::filesystem::path Platform::DocumentPath(std::string_view fileName) {
#if defined(__ANDROID__)
  // The parent of the platform's persistent data folder.
  std::string data = DocumentFolder().string();
  // Cuts the last path component: "/a/b/files" and "x.bin" give "/a/b/x.bin".
  return std::filesystem::path(data.substr(0, data.rfind('/'))) / fileName;
#elif defined(__APPLE__) && defined(DS_IOS)
  // iOS 8 and later keep documents in the persistent data folder itself.
  log::Info("ios 8 FilePath : {}", DocumentFolder().string());
  return DocumentFolder() / fileName;
#else
  return DocumentFolder() / fileName;
#endif
}

std::filesystem::path Platform::DefaultDocumentFolder() {
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "drillstone";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/drillstone";
  return std::filesystem::current_path() / "drillstone-data";
}

void Platform::SetDocumentFolder(const std::filesystem::path& folder) {
  documentFolder_ = folder;
  folderReady_ = false;
  prefs_.reset();
  ForgetKeptAside();
}

const std::filesystem::path& Platform::DocumentFolder() {
  if (documentFolder_.empty()) documentFolder_ = DefaultDocumentFolder();
  if (!folderReady_) {
    std::error_code ec;
    std::filesystem::create_directories(documentFolder_, ec);
    if (ec) log::Error("cannot create the document folder {}: {}", documentFolder_.string(), ec.message());
    // Set after a failure too, so the error is logged once and creation is not tried again until
    // the folder is set anew.
    folderReady_ = true;
  }
  return documentFolder_;
}

Prefs& Platform::prefs() {
  if (!prefs_) prefs_ = std::make_unique<Prefs>(DocumentFolder() / "prefs.json");
  return *prefs_;
}

std::string Platform::ClipboardText() const { return clipboardGet ? clipboardGet() : clipboard_; }

void Platform::SetClipboardText(std::string text) {
  // With a hook connected the local copy is not updated.
  if (clipboardSet) {
    clipboardSet(text);
  } else {
    clipboard_ = std::move(text);
  }
}

bool Platform::NetworkReachable() {
  if (forcedNetwork_) return *forcedNetwork_;
  if (Settings::Get().GetBool("Platform.forceOffline")) return false;
  // The interfaces belong to the real machine: asking the system once a second of real time
  // is enough, however fast a virtual clock runs the game.
  auto now = std::chrono::steady_clock::now();
  if (networkCheckedAt_ && now - *networkCheckedAt_ < std::chrono::seconds(1)) return networkUp_;
  networkCheckedAt_ = now;
#ifdef __EMSCRIPTEN__
  // A page has no interfaces to list; the browser knows whether it is online.
  return networkUp_ = EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#endif
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return networkUp_ = false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    if (a->ifa_addr == nullptr) continue;
    bool running = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
    up = running && !(a->ifa_flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  networkUp_ = up;
  return up;
}

}  // namespace engine
