#pragma once
// The whole game, headless on a virtual clock, in a fresh document folder: a test plays it
// through the same commands and pointer path a player uses, and reads its state.
//
// Tables can be replaced for a test: the asset folder is then a copy of the build's (pictures
// and sounds linked, resources copied) with the given tables written enciphered over it.
#include "HeadlessDriver.h"
#include "Host.h"
#include "TempFolder.h"

#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "balance/StaticData.h"
#include "persistence/AES.h"
#include "text/TextParser.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// A scenario game starts with the first-play tutorial finished, as free play; a test of the
// first play passes kFirstPlay among its settings to meet the tutorial as a new player does.
inline constexpr const char* kTutorialFinished = "GameControl.FinishTutorial=true";
inline constexpr const char* kFirstPlay = "GameControl.FinishTutorial=false";

class ScenarioGame {
 public:
  using Tables = std::map<std::string, nlohmann::json>;  // "drillData" → rows

  explicit ScenarioGame(const std::string& name, const Tables& tables = {}, uint64_t seed = 7, const std::vector<std::string>& settings = {})
      : folder_("scenario-" + name), root_(folder_.path()) {
    namespace fs = std::filesystem;
    fs::create_directories(root_ / "data");
    fs::path assets = DS_ASSET_DIR;
    if (!tables.empty()) assets = MakeAssets(tables);
    engine::assets::SetDir(assets);
    // Tables and texts are read once per run; a test with its own tables reads them afresh.
    StaticData::Reset();
    TextParser::Reset();
    engine::Settings::Get().LoadFile(engine::assets::Path("settings.json"));
    engine::Settings::Get().Override(kTutorialFinished);
    for (const auto& set : settings) engine::Settings::Get().Override(set);
    engine::Platform::Get().SetDocumentFolder(root_ / "data");
    engine::Random::Seed(seed);
    host_ = std::make_unique<HeadlessHost>();
    driver_ = std::make_unique<HeadlessDriver>(*host_, out_, err_);
    host_->Start();
  }
  ~ScenarioGame() {
    driver_.reset();
    host_.reset();
  }

  // Runs a command; a failing command fails the test with the driver's message.
  void Do(const std::string& line) {
    err_.str("");
    EXPECT_TRUE(driver_->Execute(line)) << line << ": " << err_.str();
  }
  bool TryDo(const std::string& line) { return driver_->Execute(line); }
  nlohmann::json State() {
    out_.str("");
    EXPECT_TRUE(driver_->Execute("state"));
    return nlohmann::json::parse(out_.str());
  }
  // Runs until the board is built and the working drills restart (the game has started).
  void UntilStarted(double limit = 5) {
    for (double t = 0; t < limit; t += 0.1) {
      Do("advance 0.1");
      if (State().value("started", false)) return;
    }
    ADD_FAILURE() << "the game did not start";
  }
  HeadlessHost& host() { return *host_; }
  engine::App& app() { return host_->app(); }
  std::filesystem::path dataDir() const { return root_ / "data"; }

 private:
  std::filesystem::path MakeAssets(const Tables& tables) {
    namespace fs = std::filesystem;
    fs::path src = DS_ASSET_DIR, dst = root_ / "assets";
    fs::create_directories(dst / "resources");
    fs::copy_file(src / "settings.json", dst / "settings.json");
    for (const char* dir : {"art", "fonts", "sounds"}) {
      if (fs::exists(src / dir)) fs::create_directory_symlink(src / dir, dst / dir);
    }
    for (const auto& entry : fs::directory_iterator(src / "resources")) fs::copy_file(entry.path(), dst / "resources" / entry.path().filename());
    engine::Settings::Get().LoadFile(dst / "settings.json");
    std::string key = AES::aesKey();
    for (const auto& [name, rows] : tables) {
      std::ofstream out(dst / "resources" / ("JSON_" + name + ".txt"), std::ios::binary | std::ios::trunc);
      out << AES::Encrypt(rows.dump(), key);
    }
    return dst;
  }

  TempFolder folder_;  // first, so that it goes last
  std::filesystem::path root_;
  std::ostringstream out_, err_;
  std::unique_ptr<HeadlessHost> host_;
  std::unique_ptr<HeadlessDriver> driver_;
};

}  // namespace testing_support
