#pragma once
// Files of the game's folder spoilt in every way a disk, a crash or a player can spoil them,
// and the next launch of the game on them: a new process reads every file afresh (the
// preferences too) and knows of no file kept aside before it.
#include "support/ScenarioGame.h"

#include "engine/platform/Platform.h"
#include "persistence/AES.h"
#include "persistence/DataSaveJson.h"
#include "persistence/SaveData.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace testing_support {

enum class BadFile { ZeroBytes, Folder, Pipe, DeviceLink, Garbage, OverCap, Damaged };

inline const char* Name(BadFile b) {
  switch (b) {
    case BadFile::ZeroBytes: return "ZeroBytes";
    case BadFile::Folder: return "Folder";
    case BadFile::Pipe: return "Pipe";
    case BadFile::DeviceLink: return "LinkToDevZero";
    case BadFile::Garbage: return "BinaryGarbage";
    case BadFile::OverCap: return "OverTheCap";
    case BadFile::Damaged: return "Damaged";
  }
  return "?";
}
inline constexpr BadFile kEveryBadFile[] = {BadFile::ZeroBytes, BadFile::Folder,  BadFile::Pipe,   BadFile::DeviceLink,
                                            BadFile::Garbage,   BadFile::OverCap, BadFile::Damaged};

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Puts a bad file of that kind where `file` was. `cap` is the most the game reads of it (an
// over-the-cap file is one byte more, and sparse); `damaged` gives the bytes of a file that
// has the right shape on the outside and is damaged inside.
inline void SpoilFile(const std::filesystem::path& file, BadFile kind, size_t cap, const std::function<std::string()>& damaged) {
  namespace fs = std::filesystem;
  std::string bytes = kind == BadFile::Damaged ? damaged() : std::string();
  fs::remove_all(file);
  fs::create_directories(file.parent_path());
  switch (kind) {
    case BadFile::ZeroBytes:
      WriteBytes(file, "");
      break;
    case BadFile::Folder:
      fs::create_directory(file);
      WriteBytes(file / "inside", "a file in the folder");
      break;
    case BadFile::Pipe:
      ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
      break;
    case BadFile::DeviceLink:
      fs::create_symlink("/dev/zero", file);
      break;
    case BadFile::Garbage: {
      std::mt19937 rng(7);
      std::string noise(5000, '\0');
      for (auto& c : noise) c = static_cast<char>(rng());
      WriteBytes(file, noise);
      break;
    }
    case BadFile::OverCap:
      WriteBytes(file, "");
      fs::resize_file(file, cap + 1);
      break;
    case BadFile::Damaged:
      WriteBytes(file, bytes);
      break;
  }
}

// The copies kept of `name` in `folder`: "<name>.damaged-<UTC time>", as every store names them.
inline std::vector<std::filesystem::path> KeptCopies(const std::filesystem::path& folder, const std::string& name) {
  static const std::regex stamp(R"(\.damaged-\d{8}-\d{6}(-\d+)?)");
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const std::string n = e.path().filename().string();
    if (n.size() > name.size() && n.compare(0, name.size(), name) == 0 && std::regex_match(n.substr(name.size()), stamp)) {
      out.push_back(e.path());
    }
  }
  return out;
}

// The game quits (if it runs) and is launched again as a new process would be: `beforeStart`
// runs first, as the executable's own start does (the desktop game opens its time service).
inline void Relaunch(ScenarioGame& g, const std::function<void()>& beforeStart = {}) {
  if (g.host().running()) g.Do("quit");
  engine::Platform::Get().SetDocumentFolder(g.dataDir());
  if (beforeStart) beforeStart();
  g.Do("restart");
  g.UntilStarted();
  g.Do("advance 0.5");
}

// A pid no process has: a child that has ended.
inline pid_t GonePid() {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// A category of the document store and a text of the JSON store, as a feature would keep them.
inline void PutDocument(const std::string& category, const std::string& text) { SaveData::setString(category, text, "text"); }
inline void PutJsonStoreText(const std::string& key, const std::string& text) { DataSaveJson::current->SetString(key, text); }

// A document store holding one category "big" whose text makes the whole document exactly
// `bytes` long (the text the store enciphers).
inline void PutDocumentOfSize(size_t bytes) {
  SaveData::data.clear();
  SaveData::setString("big", "", "text");
  const size_t frame = SaveData::DataToStringNow().size();
  ASSERT_LE(frame, bytes);
  SaveData::setString("big", std::string(bytes - frame, 'x'), "text");
  ASSERT_EQ(SaveData::DataToStringNow().size(), bytes);
}

// Ends the test process when a step hangs (a read that blocks on a pipe): a failure, not a
// test run that never ends.
struct HangGuard {
  explicit HangGuard(unsigned seconds) { ::alarm(seconds); }
  ~HangGuard() { ::alarm(0); }
};

}  // namespace testing_support
