// Short simulated runs of the real game: a new player's first milestones, the same table for
// the same seed, tables tried from a folder, the idle and casual players' returns, the advert
// cap, the upgrade player's purchases, and the spread of several runs.
#include "SimGame.h"
#include "SimPlayer.h"
#include "SimRecord.h"
#include "SvgPlot.h"
#include "ads/ADControlDummy.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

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
  // No two inside the cap, whatever offers stood between them (and none charged watch time).
  const auto& at = run.record.advertTimes();
  for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], ADControlDummy::MinInterval() - 0.5) << "advert " << i << "\n" << run.table;
  EXPECT_NE(run.table.find("(0:00:00 of watching)"), std::string::npos) << run.table;
}

// A casual player with short sessions an hour apart, to the end of the third: two absences.
SimOptions Casual() {
  SimOptions o = Active(122);
  o.policy = SimPolicy::casual;
  o.sessionsPerDay = 24;
  o.sessionPlay = 120;
  return o;
}

TEST(Sim, TheCasualPlayerClosesTheGameBetweenSessionsAndCollectsTheOfflineReward) {
  SimOptions o = Casual();
  o.assets = DS_ASSET_DIR;
  o.progress = false;
  SimRecord record(10);
  auto game = StartSimGame(o);
  long looks = 0;
  game->observer = [&] {
    ++looks;
    record.Observe(game->Now());
  };
  SimPlayer(*game, record).PlayUntil(o.seconds);
  std::ostringstream table;
  record.PrintTable(table, "casual", game->Now());
  EXPECT_NEAR(game->Now(), o.seconds, 1) << table.str();
  EXPECT_EQ(record.returns(), 2) << table.str();
  // Each absence was measured on the server's clock and paid; a player back after an hour
  // has level 3 long behind it.
  EXPECT_EQ(record.offlineRewards(), 2) << table.str();
  EXPECT_GT(record.offlineGold(), 0) << table.str();
  const nlohmann::json rest = game->host().app().State()["restTime"];
  EXPECT_NEAR(rest.value("away", -1), 3600 - 120, 5) << rest.dump();
  // The closed hours passed as a jump of the clocks, not as frames: three sessions of two
  // minutes at 5 fps are some 1 800 frames, the whole span would be 36 600.
  EXPECT_LT(looks, 12000) << table.str();
  EXPECT_GE(record.SessionsWithNewDrill(3), 1) << table.str();
}

TEST(Sim, TheUpgradePlayerBuysOnlyStepsThatPayBackAndSpendsItsFairystone) {
  struct Case {
    SimPolicy policy;
    double payback;
    bool buys;
  } cases[] = {
      {SimPolicy::upgrades, 36000, true},  // the first discount step qualifies after half an hour, then the gold is saved
      {SimPolicy::upgrades, 1, false},     // nothing pays back within a second
      {SimPolicy::active, 36000, false},
  };
  for (const Case& c : cases) {
    SimOptions o = Active(55);
    o.policy = c.policy;
    o.payback = c.payback;
    SimRun run = Simulate(o);
    EXPECT_EQ(!run.record.upgrades().empty(), c.buys) << PolicyName(c.policy) << " payback " << c.payback << "\n" << run.table;
    EXPECT_EQ(run.table.find("fairystone spent") != std::string::npos, c.policy == SimPolicy::upgrades) << run.table;
  }
}

TEST(SimSpread, MedianLowestAndHighestWithRunsThatMissed) {
  using V = std::vector<std::optional<double>>;
  struct Case {
    V values;
    std::optional<double> median, lowest, highest;
    int missing;
  } cases[] = {
      {{30, 10, 20}, 20, 10, 30, 0},
      {{40, 10, 30, 20}, 25, 10, 40, 0},  // an even count: the mean of the middle two
      {{std::nullopt, 10, 20}, 20, 10, std::nullopt, 1},
      {{std::nullopt, 10, std::nullopt}, std::nullopt, 10, std::nullopt, 2},
      {{10, std::nullopt}, std::nullopt, 10, std::nullopt, 1},
      {{}, std::nullopt, std::nullopt, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SimSpread s = SimSpread::Of(c.values);
    EXPECT_EQ(s.median, c.median) << c.values.size();
    EXPECT_EQ(s.lowest, c.lowest) << c.values.size();
    EXPECT_EQ(s.highest, c.highest) << c.values.size();
    EXPECT_EQ(s.missing, c.missing) << c.values.size();
  }
}

TEST(SimSpread, TheTableOfThreeRunsHandedOverAsText) {
  auto run = [](double level3, std::optional<double> drill20, double adverts) {
    SimFigures f{{{"player level 3", true, level3}, {"drill level 20", true, drill20}, {"adverts", false, adverts}}};
    std::stringstream text;
    f.Write(text);  // as a run in another process hands it over
    return SimFigures::Read(text);
  };
  std::vector<SimFigures> runs = {run(13, 5112, 7), run(12, std::nullopt, 9), run(14, 4000, 8)};
  std::ostringstream out;
  PrintSpread(out, "three", runs);
  const std::string t = out.str();
  EXPECT_NE(t.find("player level 3"), std::string::npos) << t;
  std::istringstream lines(t);
  std::string line;
  std::vector<std::string> rows;
  while (std::getline(lines, line)) rows.push_back(line);
  ASSERT_EQ(rows.size(), 5u) << t;
  auto fields = [](const std::string& row) {
    std::vector<std::string> f;
    for (size_t at = 38; at + 15 <= row.size() + 1; at += 15) {
      std::string cell = row.substr(at, 15);
      cell.erase(0, cell.find_first_not_of(' '));
      f.push_back(cell);
    }
    return f;
  };
  EXPECT_EQ(fields(rows[2]), (std::vector<std::string>{"0:00:13", "0:00:12", "0:00:14"})) << t;
  EXPECT_EQ(fields(rows[3]), (std::vector<std::string>{"1:25:12", "1:06:40", "1 missed"})) << t;
  EXPECT_EQ(fields(rows[4]), (std::vector<std::string>{"8", "7", "9"})) << t;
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
