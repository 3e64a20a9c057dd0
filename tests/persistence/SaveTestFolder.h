#pragma once
// A fresh document folder with the build's settings for one test, removed afterwards; the log
// lines written meanwhile are kept for checks.
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct SaveTestFolder {
  std::filesystem::path dir;
  std::vector<std::pair<engine::log::Level, std::string>> lines;

  SaveTestFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ds-save-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs a writable string.
    dir = ::mkdtemp(pattern.data());
    engine::Settings::Get().LoadFile(DS_SOURCE_DIR "/assets/settings.json");
    engine::Platform::Get().SetDocumentFolder(dir);
    engine::log::SetSink(
        [](engine::log::Level level, std::string_view text, void* self) {
          static_cast<SaveTestFolder*>(self)->lines.emplace_back(level, std::string(text));
        },
        this);
  }
  ~SaveTestFolder() {
    // The sink holds a pointer to this object and must be gone before lines is destroyed.
    engine::log::SetSink(nullptr, nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // A copy would delete the same directory a second time, and the sink would still write to the
  // original.
  SaveTestFolder(const SaveTestFolder&) = delete;
  SaveTestFolder& operator=(const SaveTestFolder&) = delete;

  std::filesystem::path operator/(std::string_view name) const { return dir / name; }

  bool Logged(engine::log::Level level, std::string_view part) const {
    for (const auto& [l, text] : lines) {
      if (l == level && text.find(part) != std::string::npos) return true;
    }
    return false;
  }
  bool LoggedAnywhere(std::string_view part) const {
    for (const auto& line : lines) {
      if (line.second.find(part) != std::string::npos) return true;
    }
    return false;
  }
  // The file's identity: an atomic replacement gives the name a new one (0: no such file).
  ino_t Inode(std::string_view name) const {
    struct stat st {};
    return ::stat((dir / name).c_str(), &st) == 0 ? st.st_ino : 0;
  }
  // Files in the folder whose names contain the text.
  std::vector<std::filesystem::path> FilesWith(std::string_view part) const {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      if (e.path().filename().string().find(part) != std::string::npos) out.push_back(e.path());
    }
    return out;
  }
};
