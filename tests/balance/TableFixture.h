#pragma once
// A temporary asset folder holding the resources built from the shipped table sources with
// a test key, pointed to by the asset path for the length of a test.
#include "TableGen.h"
#include "balance/StaticData.h"
#include "engine/core/Assets.h"
#include "engine/core/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

class TableFixture : public ::testing::Test {
 public:
  static constexpr const char* kKey = "Test-Key-0123456789-abcdefghijkl";  // 32 bytes
  static std::filesystem::path Source(const char* folder) { return std::filesystem::path(DS_SOURCE_DIR) / "assets" / folder; }

 protected:

  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("ds-tables-" + std::to_string(std::random_device{}()));
    oldDir_ = engine::assets::Dir();
    oldKey_ = engine::Settings::Get().GetString("AES.aesKey");
    engine::Settings::Get().Set("AES.aesKey", kKey);
    TableGen::Build(Source("tables"), Source("strings"), dir_ / "resources", kKey);
    engine::assets::SetDir(dir_);
    StaticData::Reset();
  }
  void TearDown() override {
    StaticData::Reset();
    engine::assets::SetDir(oldDir_);
    engine::Settings::Get().Set("AES.aesKey", oldKey_);
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path Resource(const std::string& name) const { return dir_ / "resources" / (name + ".txt"); }

  std::filesystem::path dir_;

 private:
  std::filesystem::path oldDir_;
  std::string oldKey_;
};
