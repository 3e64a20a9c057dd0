// Saves that are well formed but hold values the game can never reach (edited, damaged or
// hostile): each is packed with the save tool, the game starts on it, repairs the value to the
// nearest sound one with a warning, and loses no drill.
#include "support/ScenarioGame.h"

#include "app/drillstone-save/SaveInspector.h"
#include "balance/StoredRanges.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "persistence/BinaryData.h"
#include "persistence/DataSaveBinary.h"
#include "settings/SaveTransfer.h"
#include "startup/GameTimer.h"

#include <algorithm>
#include <cstdint>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using testing_support::ScenarioGame;

// Warnings logged while the test runs.
struct Warnings {
  std::vector<std::string> lines;
  Warnings() {
    // The sink gets this object's address as its context, so the object must stay where it was
    // built for as long as the sink is set.
    engine::log::SetSink(
        [](engine::log::Level level, std::string_view text, void* self) {
          // The text is a view that is good for the length of the call, so the line is stored as a
          // string of its own. Info lines are dropped, and every other level counts as a warning.
          if (level != engine::log::Level::Info) static_cast<Warnings*>(self)->lines.emplace_back(text);
        },
        this);
  }
  // Takes the sink off again, or the next line logged would be written into a dead object.
  ~Warnings() { engine::log::SetSink(nullptr, nullptr); }
  // Looks for the text anywhere in a line, so a case can name just a key or a part of the message.
  bool Mention(const std::string& what) const {
    for (const auto& l : lines) {
      if (l.find(what) != std::string::npos) return true;
    }
    return false;
  }
};

// Counts the drills waiting in the queue and those on cells; a cell holds a drill when it has a
// "level" key. Six drills on four open cells count as 4 + 2 = 6, so a drill moved to the queue is
// not taken for a lost one.
int Drills(const json& s) {
  int n = static_cast<int>(s["board"]["queue"].size());
  for (const auto& c : s["board"]["cells"]) n += c.contains("level");
  return n;
}

// A save with `drills` level-1 drills on cells 0, 1, …, written by the game, then edited.
struct EditedSave {
  ScenarioGame game;
  json dump;
  StoredRanges::Limits limits;  // the tables' and the clock's, as the running game had them
  // Plays one launch to get a genuine save, then edits a dump of it in memory. The limits are
  // taken while the game runs, and the quit comes before the dump, so the tool reads the file of a
  // game that has ended.
  explicit EditedSave(const std::string& name, int drills) : game("repair-" + name) {
    game.UntilStarted();
    limits = SaveTransfer::GameLimits();
    game.Do("quit");
    dump = Run({"dump", (game.dataDir() / "data.bin").string()});
    // Record d goes on cell d, with no regard to which cells are open. With six drills, records 4
    // and 5 name cells that level 1 has not opened, which the queue case relies on.
    for (int d = 0; d < drills; ++d) {
      dump["_intVal"]["drilllv" + std::to_string(d)] = 1;
      dump["_intVal"]["drillindex" + std::to_string(d)] = d;
    }
  }
  // Runs the save tool in this process with the game's settings file put before the arguments. An
  // exit code other than 0 fails the test but does not stop it.
  json Run(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--settings", std::string(DS_ASSET_DIR) + "/settings.json"};
    all.insert(all.end(), args.begin(), args.end());
    std::ostringstream out, err;
    EXPECT_EQ(SaveInspector::Run(all, nullptr, out, err), 0) << err.str();
    // Output that does not begin with a brace is not parsed, and the caller gets a null json.
    return out.str().empty() || out.str()[0] != '{' ? json() : json::parse(out.str());
  }
  // Packs the edited save with the save tool and starts the game on it.
  json Start() {
    auto file = game.dataDir() / "edited.json";
    // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
    // before the tool reads it.
    std::ofstream(file) << dump.dump();
    Run({"pack", "--force", file.string(), (game.dataDir() / "data.bin").string()});
    // The backup still holds the game from before the edit. If it stayed, the game could fall back
    // on it and the test would check values that were never edited.
    std::filesystem::remove(game.dataDir() / "data.bin.bak");
    game.Do("restart");
    game.UntilStarted();
    game.Do("advance 1");
    return game.State();
  }
};

TEST(StoredValueRepair, OutOfRangeValuesAreRepairedLoggedAndNoDrillIsLost) {
  const int32_t kMax = 2147483647;
  struct Case {
    const char* name;
    int drills;                                   // level-1 drills in the save before the edit
    std::function<void(json&)> edit;
    const char* warned;                           // a text the warning names
    std::function<void(const json&)> check;
    int added = 0;                                // drills the edit adds (waiting for a cell)
  };
  // A moment that must lie ahead of the game's clock. The 10,000,000 added to it gives
  // 1,910,000,000, which still fits an int32_t, so the stamp is too late rather than negative.
  const int32_t now = 1'900'000'000;
  const Case cases[] = {
      {"huge-drill-level", 1, [&](json& d) { d["_intVal"]["drilllv0"] = kMax; d["_intVal"]["drillmaxlv"] = kMax; }, "drilllv0",
       [](const json& s) {
         // The edit raises both the record's level and the stored maximum, and both must come down
         // to 99. The strip has one button per level, so an unrepaired maximum would ask for two
         // thousand million of them.
         EXPECT_EQ(s["board"]["cells"][0]["level"], 99);
         EXPECT_EQ(s["board"]["maxDrillLevel"], 99);
         EXPECT_LT(s["quickBuy"]["buttons"].size(), 100u) << "the strip stays small";
       }},
      {"two-drills-one-cell", 2, [](json& d) { d["_intVal"]["drillindex1"] = 0; }, "drill record 1 on cell 0",
       [](const json& s) { EXPECT_EQ(s["board"]["cells"][1]["record"], 1); }},
      {"locked-cell", 1, [](json& d) { d["_intVal"]["drillindex0"] = 12; }, "drill record 0 on cell 12",
       [](const json& s) {
         // The drill moves to the free cell 0; cell 12 must not be opened to make its place good.
         EXPECT_EQ(s["board"]["cells"][0]["record"], 0);
         EXPECT_FALSE(s["board"]["cells"][12]["active"]);
       }},
      {"no-such-cell", 1, [](json& d) { d["_intVal"]["drillindex0"] = 4000; }, "drill record 0 on cell 4000",
       [](const json& s) { EXPECT_EQ(s["board"]["cells"][0]["record"], 0); }},
      {"more-drills-than-cells", 6, [](json&) {}, "waits in the queue",
       [](const json& s) { EXPECT_EQ(s["board"]["queue"].size(), 2u) << "four cells at level 1, two wait"; }},
      {"too-many-at-work", 4, [](json& d) { for (int r = 0; r < 4; ++r) d["_boolVal"]["drillnowWork" + std::to_string(r)] = true; },
       "stops working", [](const json& s) { EXPECT_EQ(s["field"]["inUse"], 2) << "level 1 has two slots"; }},
      {"level-beyond-the-table", 0, [&](json& d) { d["_intVal"]["lvDatalv"] = kMax; }, "lvDatalv",
       [](const json& s) { EXPECT_LT(s["level"]["level"].get<int>(), 1000); }},
      {"negative-experience", 0, [](json& d) { d["_intVal"]["lvDataexp"] = -50; }, "lvDataexp",
       [](const json& s) { EXPECT_EQ(s["level"]["exp"], 0); }},
      {"negative-stage", 0, [](json& d) { d["_intVal"]["stagecurrent"] = -3; }, "stagecurrent",
       [](const json& s) { EXPECT_EQ(s["stage"]["stage"], 1); }},
      {"negative-purse", 0, [](json& d) { d["_intVal"]["currencygem"] = -100; d["_stringVal"]["currencygold"] = "-500"; }, "currencygem",
       [](const json& s) {
         // Two purse values are spoilt at once, a number and a decimal text, and each goes to zero
         // by itself. The warning is looked for on the first one.
         EXPECT_EQ(s["currency"]["fairystone"], 0);
         EXPECT_EQ(s["currency"]["gold"], "0");
       }},
      {"negative-purchase-count", 0, [](json& d) { d["_intVal"]["d_s_datalv0"] = -7; }, "d_s_datalv0",
       [](const json& s) { EXPECT_EQ(s["shop"]["purchaseCounts"][0], 0); }},
      {"stamp-in-the-future", 0, [&](json& d) { d["_intVal"]["d_s_datafreeGold"] = now + 10'000'000; }, "d_s_datafreeGold",
       [](const json& s) { EXPECT_LE(s["shop"]["freeGoldTime"].get<int64_t>(), GameTimer::TimeStamp()); }},
      {"advert-grant-in-the-future", 0, [&](json& d) { d["_intVal"]["adlastReward"] = now + 10'000'000; }, "adlastReward",
       [](const json& s) {
         // Read from the store itself, because the state shows the wait that follows from the
         // stamp and not the stamp.
         EXPECT_LE(DataSaveBinary::current->GetInt("adlastReward"), GameTimer::TimeStamp());
         EXPECT_LE(s["ad"]["cooldown"].get<int>(), 180) << "no wait longer than the interval";
       }},
      {"queue-that-does-not-read", 4, [](json& d) { d["_stringVal"]["drillqueue"] = "7x2,abc,0,500,3x0"; }, "drillqueue",
       [](const json& s) {
         // Traced run by run: 7x2 gives 7, 7; abc is dropped; 0 is raised to 1; 500 is lowered to
         // 99; 3x0 adds nothing. The four level-1 drills fill the four open cells, so none of
         // these can leave the queue before the check.
         EXPECT_EQ(s["board"]["queue"], json({7, 7, 1, 99})) << "unreadable runs dropped, levels held in";
         EXPECT_EQ(s["board"]["queueBadge"]["count"], "4");
       },
       4},
      {"stale-level-on-an-empty-record", 1, [&](json& d) { d["_intVal"]["drilllv3"] = kMax; }, "drilllv3",
       [](const json& s) {
         // The one drill is in record 0, so record 3 has a level but no drill. Its level must not
         // count towards the highest.
         EXPECT_EQ(s["board"]["maxDrillLevel"], 1) << "an empty record raises nothing";
         EXPECT_LE(DataSaveBinary::current->GetInt("drilllv3"), 1) << "repaired in the store";
       }},
      {"gold-box-without-a-drill", 1, [](json& d) { d["_boolVal"]["drillgoldBox5"] = true; }, "drillgoldBox5",
       [](const json& s) {
         for (const auto& c : s["board"]["cells"]) EXPECT_FALSE(c.value("goldBox", false));
         EXPECT_FALSE(DataSaveBinary::current->GetBool("drillgoldBox5")) << "repaired in the store";
       }},
      {"gold-box-at-work", 1, [](json& d) { d["_boolVal"]["drillgoldBox0"] = true; d["_boolVal"]["drillnowWork0"] = true; }, "drillnowWork0",
       [](const json& s) {
         // The two flags contradict each other. The gold box wins and the work is given up, since
         // the box is what the player would lose.
         EXPECT_TRUE(s["board"]["cells"][0]["goldBox"]) << "the unpaid gold box is kept";
         EXPECT_FALSE(s["board"]["cells"][0]["working"]);
       }},
      {"gold-box-that-must-wait", 6, [](json& d) { d["_boolVal"]["drillgoldBox5"] = true; }, "its gold box passes",
       [](const json& s) {
         // Record 5 finds no cell and waits, so its box goes to a drill on the board. Exactly one
         // box must be left: 0 would mean it was lost, 2 that it was doubled.
         int gold = 0;
         for (const auto& c : s["board"]["cells"]) gold += c.value("goldBox", false);
         EXPECT_EQ(gold, 1) << "a drill on the board holds it";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditedSave save(c.name, c.drills);
    c.edit(save.dump);
    // Made after EditedSave, so the warnings of the first, unedited launch are not counted. Being
    // the later object it is also destroyed first, before the game.
    Warnings warnings;
    json s = save.Start();
    // A failed ASSERT leaves the whole test, so the cases after this one do not run.
    ASSERT_TRUE(s["started"]) << "the game starts";
    EXPECT_TRUE(warnings.Mention(c.warned)) << "a warning names " << c.warned;
    // The queue case starts with 4 drills and its edit adds 4, so 8 must be found; in the other
    // cases added is 0.
    EXPECT_EQ(Drills(s), c.drills + c.added) << "no drill lost";
    c.check(s);
  }
}

// The next drill bought goes into the first empty record: a level that record kept from an
// edited save must not become the highest drill (the quick-buy strip has one button per level).
TEST(StoredValueRepair, AStaleLevelInAnEmptyRecordIsNotTheNextDrillsStart) {
  EditedSave save("stale-empty-record", 0);
  // Levels are written for 15 records with no drill placed in any of them, so whichever of these
  // the purchase takes has a stale 50 in it.
  for (int n = 0; n < 15; ++n) save.dump["_intVal"]["drilllv" + std::to_string(n)] = 50;
  Warnings warnings;
  json s = save.Start();
  ASSERT_TRUE(s["started"]);
  EXPECT_TRUE(warnings.Mention("stored value drilllv0 = 50 is out of range; repaired to 1"));
  ASSERT_FALSE(s["quickBuy"]["buttons"].empty());
  // At most five tries, so a panel that does not close fails the test further on instead of
  // hanging it.
  for (int i = 0; i < 5 && !save.game.State()["panels"]["open"].empty(); ++i) {
    save.game.Do("key back");  // the pop-up of a game without its server
    save.game.Do("advance 0.8");
  }
  save.game.Do("tap " + s["quickBuy"]["buttons"][0]["node"].get<std::string>());
  save.game.Do("advance 1");
  s = save.game.State();
  EXPECT_EQ(Drills(s), 1) << "the drill was bought";
  EXPECT_EQ(s["board"]["maxDrillLevel"], 1);
  // Had the stale 50 counted as the highest level, the strip would have grown far past this bound.
  EXPECT_LT(s["quickBuy"]["buttons"].size(), 10u) << "the strip stays small";
}

// The load and the import check read one table: every key of it, held outside its range in a
// save, is named by the import check and repaired (with its warning) when the game loads it.
TEST(StoredValueRepair, EveryKeyTheImportCheckNamesTheLoadRepairs) {
  EditedSave save("every-key", 0);
  const StoredRanges::Limits& limits = save.limits;
  std::vector<StoredRanges::Range> checked;
  // Each bad value is written twice: into the dump, which the game loads, and into data, which the
  // import check reads. The two must stay the same for the comparison to mean anything.
  BinaryData data;
  for (const StoredRanges::Range& r : StoredRanges::Table(limits)) {
    if (r.perRecord) continue;  // the records' own rules: the cases above
    switch (r.kind) {
      case StoredRanges::Kind::Int: {
        // Far outside: the clock moves on between the check and the load.
        const int64_t out = r.hi <= INT32_MAX - 1'000'000 ? r.hi + 1'000'000 : r.lo - 1;
        ASSERT_GE(out, INT32_MIN) << r.key << " has no value outside its range";
        save.dump["_intVal"][r.key] = out;
        data._intVal[r.key] = static_cast<int32_t>(out);
        break;
      }
      case StoredRanges::Kind::DecimalText:
        save.dump["_stringVal"][r.key] = "-5";
        data._stringVal[r.key] = "-5";
        break;
      case StoredRanges::Kind::List:
        // A list of one element that is one above the highest allowed.
        save.dump["_stringVal"][r.key] = std::to_string(r.hi + 1);
        data._stringVal[r.key] = std::to_string(r.hi + 1);
        break;
      // This continue belongs to the for loop, so a key of another kind is not added to checked
      // and nothing is expected of it.
      default: continue;
    }
    checked.push_back(r);
  }
  const std::vector<std::string> named = SaveTransfer::Repairs(data, limits);
  Warnings warnings;
  json s = save.Start();
  ASSERT_TRUE(s["started"]);
  // Taken again from the second launch. The clock has moved on, so a stamp repaired to the present
  // may be above the limit the first launch had.
  const StoredRanges::Limits after = SaveTransfer::GameLimits();
  ASSERT_GT(limits.now, 0) << "the clock is known, so every stamp is checked";
  for (const StoredRanges::Range& r : checked) {
    SCOPED_TRACE(r.key);
    // The import check writes "key: " for a list and "key = " for the rest, and the text must
    // stand at the start of its line. The load's warning below has one form for all kinds.
    const std::string prefix = r.kind == StoredRanges::Kind::List ? r.key + ": " : r.key + " = ";
    EXPECT_TRUE(std::any_of(named.begin(), named.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; })) << "the import check names it";
    EXPECT_TRUE(warnings.Mention("stored value " + r.key + " = ")) << "the load warns";
    if (r.kind == StoredRanges::Kind::Int) {
      const StoredRanges::Range now = StoredRanges::Of(r.key, after);
      const int32_t kept = DataSaveBinary::current->GetInt(r.key);
      EXPECT_GE(kept, now.lo) << "repaired in the store";
      EXPECT_LE(kept, now.hi) << "repaired in the store";
    }
  }
}

TEST(StoredValueRepair, ASaveFromBeforeTheQueueAndGoldBoxesWereKeptLoadsWithNothingWaiting) {
  EditedSave save("older-save", 2);
  for (const char* dict : {"_stringVal", "_boolVal"}) {
    // The loop head does not step the iterator: erase returns the next element, and stepping again
    // would skip one.
    for (auto it = save.dump[dict].begin(); it != save.dump[dict].end();) {
      const std::string key = it.key();
      // The prefix test takes out the gold box flag of every record, so the save has none of these
      // keys, rather than having them empty or false.
      it = key == "drillqueue" || key.rfind("drillgoldBox", 0) == 0 || key == "d_s_datagoldBox" ? save.dump[dict].erase(it) : std::next(it);
    }
  }
  Warnings warnings;
  json s = save.Start();
  ASSERT_TRUE(s["started"]);
  EXPECT_TRUE(s["board"]["queue"].empty());
  EXPECT_FALSE(s["board"]["queueBadge"]["shown"]);
  EXPECT_EQ(Drills(s), 2);
  EXPECT_FALSE(s["shop"]["goldBox"]);
  // Missing keys must be read as their defaults in silence; a warning here would mean that an old
  // save is treated as a damaged one.
  EXPECT_FALSE(warnings.Mention("stored value")) << "nothing to repair";
  EXPECT_FALSE(warnings.Mention("drill record"));
}

TEST(StoredValueRepair, ExperienceAtItsLimitStaysThereAfterAMerge) {
  EditedSave save("experience-limit", 2);
  // The highest int32_t, so even one more point of experience would wrap to a negative number if
  // it were simply added.
  save.dump["_intVal"]["lvDataexp"] = 2147483647;
  save.Start();
  // The experience of a lifetime: the level-up panel of the last level stands in the way.
  for (int i = 0; i < 5 && !save.game.State()["panels"]["open"].empty(); ++i) {
    save.game.Do("key back");
    save.game.Do("advance 0.5");
  }
  save.game.Do("drag board/cell1 board/cell0");
  auto s = save.game.State();
  // Without a merge no experience is added, and the next check would hold without having tested
  // anything.
  ASSERT_EQ(s["board"]["cells"][0]["level"], 2) << "the merge happened";
  EXPECT_EQ(s["level"]["exp"], 2147483647) << "no wrap to a negative total";
}

}  // namespace
