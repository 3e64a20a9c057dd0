// Short simulated runs of the real game: a new player's first milestones, the same table for
// the same seed, tables tried from a folder, the idle player's returns.
#include "SimGame.h"
#include "SimPlayer.h"
#include "SimRecord.h"
#include "SvgPlot.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct SimRun {
  SimRecord record;
  std::string table;
  std::string csv;
};

SimRun Simulate(SimOptions o) {
  o.assets = DS_ASSET_DIR;
  o.progress = false;
  SimRun run{SimRecord(10), {}, {}};
  auto game = StartSimGame(o);
  game->observer = [&run, g = game.get()] { run.record.Observe(g->Now()); };
  SimPlayer(*game, run.record).PlayUntil(o.seconds);
  std::ostringstream table, csv;
  run.record.PrintTable(table, "run", game->Now());
  run.record.WriteCsv(csv);
  run.table = table.str();
  run.csv = csv.str();
  return run;
}

SimOptions Active(double minutes, double fps = 5) {
  SimOptions o;
  o.seconds = minutes * 60;
  o.fps = fps;
  return o;
}

TEST(Sim, AnActivePlayerReachesStageTwoInTwoMinutesAndLevelThreeInFive) {
  SimRun run = Simulate(Active(5));
  auto stage2 = run.record.Reached(SimMilestone::stage, 2);
  auto level3 = run.record.Reached(SimMilestone::level, 3);
  ASSERT_TRUE(stage2) << run.table;
  ASSERT_TRUE(level3) << run.table;
  EXPECT_LE(*stage2, 120) << run.table;
  EXPECT_LE(*level3, 300) << run.table;
  EXPECT_GE(run.record.samples().back().drill, 5) << "the player merged its way up\n" << run.table;
}

TEST(Sim, TheSameSeedPlaysTheSameGame) {
  // The advert-taker touches the most: adverts, the UFO's draws, double speed.
  SimOptions o = Active(3);
  o.policy = SimPolicy::adverts;
  o.advertSeconds = 5;
  SimRun a = Simulate(o), b = Simulate(o);
  EXPECT_EQ(a.table, b.table);
  EXPECT_EQ(a.csv, b.csv);
  EXPECT_GT(a.record.adverts(), 0) << a.table;
}

TEST(Sim, TheAdvertTakerTakesAtMostOneAdvertRewardPerInterval) {
  SimOptions o = Active(10);
  o.policy = SimPolicy::adverts;
  SimRun run = Simulate(o);
  // Ten minutes hold three full intervals of 180 s after the first reward.
  EXPECT_GE(run.record.adverts(), 2) << run.table;
  EXPECT_LE(run.record.adverts(), 4) << run.table;
}

struct TableFolder {
  testing_support::TempFolder folder{"sim-tables"};
  std::filesystem::path dir = folder.path();
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / (name + ".json")) << text; }
};

nlohmann::json Shipped(const std::string& name) { return nlohmann::json::parse(std::ifstream(std::string(DS_SOURCE_DIR) + "/assets/tables/" + name + ".json")); }

TEST(Sim, TablesFromAFolderAreCheckedAndPlayedWithoutARebuild) {
  TableFolder folder;
  // Every stage a hundred times deeper: stage 2 moves out of reach of a few minutes of play.
  nlohmann::json stages = Shipped("stageData");
  for (auto& row : stages) row["goldReserve"] = row["goldReserve"].get<std::string>() + "00";
  folder.Write("stageData", stages.dump());
  SimOptions o = Active(2.5);
  o.tables = folder.dir;
  EXPECT_FALSE(Simulate(o).record.Reached(SimMilestone::stage, 2));
  EXPECT_TRUE(Simulate(Active(2.5)).record.Reached(SimMilestone::stage, 2)) << "the built tables reach it";

  folder.Write("lvData", "[{\"lv\": 1}]");
  try {
    Simulate(o);
    ADD_FAILURE() << "a bad table was played";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("lvData"), std::string::npos) << e.what();
  }
}

TEST(Sim, TheIdlePlayerClosesTheGameAndComesBackEveryPeriod) {
  SimOptions o = Active(25);
  o.policy = SimPolicy::idle;
  o.idlePlay = 60;
  o.idlePeriod = 600;
  SimRun run = Simulate(o);
  EXPECT_EQ(run.record.returns(), 2) << run.table;
  // Level 3 comes in the first minute, so each return brings an offline reward; a return judged
  // before the server has answered would find the purse as the player left it.
  EXPECT_EQ(run.record.returnsWithNothingToBuy(), 0) << run.table;
}

TEST(SvgPlot, LogOfADecimalNumber) {
  struct Case {
    const char* decimal;
    double log10;
  } cases[] = {{"0", 0}, {"1", 0}, {"1000", 3}, {"31622776601683793319988", 22.5}};
  for (const Case& c : cases) EXPECT_NEAR(SvgPlot::Log10(c.decimal), c.log10, 1e-9) << c.decimal;
}

}  // namespace
