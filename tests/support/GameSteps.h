#pragma once
// A started headless game, online, with named steps that put it into states a player would
// need a long time to reach by hand (drills of given levels on the board, a player level, a
// highest drill level, a purse). Tests then play on through the driver's taps and drags.
#include "support/ScenarioGame.h"

#include "balance/FormulaData.h"
#include "balance/LvStaticData.h"
#include "balance/StageStaticData.h"
#include "board/MergeBaseCell.h"
#include "bonus/MilestoneGate.h"
#include "bonus/OthersData.h"
#include "board/MergeControl.h"
#include "board/MergeObject.h"
#include "bonus/RestTimeReward.h"
#include "bonus/DoubleSpeedControl.h"
#include "bonus/UFOControl.h"
#include "bonus/UFORewardControl.h"
#include "drills/CurrencyData.h"
#include "drills/DrillContainer.h"
#include "drills/DrillControl.h"
#include "drills/DrillData.h"
#include "drills/LvData.h"
#include "drills/StageData.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "hud/MainUIControl.h"
#include "persistence/DataSaveBinary.h"
#include "shop/DrillBuyBtn.h"
#include "shop/DrillBuyControl.h"
#include "shop/DrillStoreControl.h"
#include "shop/DrillStoreData.h"
#include "shop/FreeDrillControl.h"
#include "startup/GameTimer.h"
#include "ui/UIPanelControl.h"
#include "ui/VxLabel.h"
#include "values/UserBanControl.h"
#include "values/BigInt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// A table of assets/tables as shipped, for a test to change before it starts a game.
inline nlohmann::json SourceTable(const std::string& name) {
  std::ifstream in(std::string(DS_SOURCE_DIR) + "/assets/tables/" + name + ".json");
  return nlohmann::json::parse(in);
}

// Cell c of the board in a state.
inline nlohmann::json Cell(const nlohmann::json& state, int c) { return state["board"]["cells"][static_cast<size_t>(c)]; }

// Integer draws of the game's random source answered by a test: a draw over a scripted range
// takes the script's answers in turn (the last one again once they run out); every other draw
// comes from a fixed generator, so a run is the same every time.
class ScriptedDraws {
 public:
  ScriptedDraws() = default;
  ScriptedDraws(const ScriptedDraws&) = delete;
  ScriptedDraws& operator=(const ScriptedDraws&) = delete;
  ~ScriptedDraws() {
    if (installed_) engine::Random::SetIntSource(nullptr);
  }
  void Answer(int lo, int hi, std::vector<int> answers) {
    scripts_[{lo, hi}] = {std::move(answers), 0};
    if (installed_) return;
    installed_ = true;
    engine::Random::SetIntSource([this](int a, int b) { return Draw(a, b); });
  }

 private:
  struct Script {
    std::vector<int> answers;
    size_t next;
  };
  int Draw(int lo, int hi) {
    auto it = scripts_.find({lo, hi});
    if (it == scripts_.end() || it->second.answers.empty()) return std::uniform_int_distribution<int>(lo, hi - 1)(generator_);
    Script& s = it->second;
    return s.answers[std::min(s.next++, s.answers.size() - 1)];
  }
  std::map<std::pair<int, int>, Script> scripts_;
  std::mt19937 generator_{7};
  bool installed_ = false;
};

struct GameSteps : ScenarioGame {
  explicit GameSteps(const std::string& name, const Tables& tables = {}, const std::vector<std::string>& settings = {})
      : ScenarioGame(name, tables, 7, settings) {
    engine::Platform::Get().ForceNetwork(true);
    UntilStarted();
  }
  ~GameSteps() {
    engine::Platform::Get().ForceNetwork(std::nullopt);
    UserBanControl::Reset();
  }

  // Unboxed drills of these levels on the first free cells, as quick-buy purchases would put
  // them (without paying); a celebration they cause is closed.
  void PutDrills(const std::vector<int>& levels) {
    for (int lv : levels) EXPECT_TRUE(MergeControl::current->NewMergeObejct(lv, false)) << "no room for a level-" << lv << " drill";
    Do("frames 1");
    CloseCelebrations();
  }
  // Boxed drills of one level, as an advert or the UFO grants them: the free cells take what
  // they can, the rest wait in the queue.
  void GrantBoxedDrills(int lv, int count) {
    MergeControl::current->NewMultiMergeObject(lv, count);
    Do("frames 1");
  }
  // The player level, with its cells and slots unlocked but no reward or panel.
  void SetPlayerLevel(int level) {
    LvData::current->Lv->val(level);
    LvData::current->SetLvLabel();
    MergeControl::current->SetCellCount();
    Do("frames 1");
  }
  void SetExperience(int exp) { LvData::current->ExPoint->val(exp); }
  // The player level with just the experience it takes, so that it holds across a restart.
  void SetLastingLevel(int level) {
    SetExperience(LvStaticData::current->ExpLv.at(static_cast<size_t>(level - 1)));
    SetPlayerLevel(level);
  }
  // The highest drill level reached, celebrated and the celebration closed.
  void SetHighestDrillLevel(int m) {
    DrillData::current->maxDrillLv->val(m);
    Do("frames 1");
    CloseCelebrations();
  }
  // The drill on cell c shows an unopened gold box.
  void MakeGoldBox(int c) { MergeControl::current->cells[static_cast<size_t>(c)]->mergeObject->SetGoldBox(); }
  // The stage's reserve dug out at once, as a long dig would: the next stage begins.
  void PassStage() {
    StageData& stage = *StageData::current;
    stage.AddGoldReserve(stage.staticData.goldReserve - stage.DigGold->val() + BigInt(1));
  }
  // The stage a long dig would have reached, as a save holds it: no celebration, nothing dug
  // in it yet; the field and the earning follow it.
  void SetStage(int stage) {
    StageData& s = *StageData::current;
    s.DigGold->SetValue(BigInt(0));
    s.setCurrentStage(stage);
    s.staticData = StageStaticData::current->GetData(s.currentStage());
    s.SetBeforeStatic();
    s.LeftGoldSet();
    DrillContainer::current->EarningChanged();
    Do("frames 1");
  }
  void SetGold(const std::string& decimal) { CurrencyData::current->Gold->SetValue(*BigInt::Parse(decimal)); }
  void SetFairystone(int amount) { CurrencyData::current->Fairystone->val(amount); }
  // A value written straight into the save store, as a save from another build could hold
  // it; it is read back by the next restart (after a quit, which saves).
  void WriteStoredInt(const std::string& key, int value) { DataSaveBinary::current->SetInt(key, value); }
  // Every empty drill record keeps this level in the store, as an edited or damaged save could.
  void StaleLevelInEmptyRecords(int lv) {
    for (int n = 0; n < FormulaData::MaxDrillCountCell; ++n) {
      if (DataSaveBinary::current->GetInt("drillindex" + std::to_string(n)) == -1) WriteStoredInt("drilllv" + std::to_string(n), lv);
    }
  }
  // The double-speed and five-fold switches the earning reads, as the bonuses set them (for
  // this game only: the next one is wired afresh).
  void SetBonuses(bool doubleSpeed, bool fiveTimes) {
    DrillContainer::current->DoubleSpeedSource = [doubleSpeed] { return doubleSpeed; };
    DrillContainer::current->FiveTimesSource = [fiveTimes] { return fiveTimes; };
    DrillContainer::current->EarningChanged();
    Do("advance 1");  // a tick at the new speed
  }
  // Every hook of this game answered by the test instead of by its owner: both bonuses on, half
  // off every gold price, free boxes and the UFO held back, a player's panel always open, no
  // offline time counted. They are this game's alone: the next game is wired afresh.
  void AnswerEveryHook() {
    DrillContainer::current->DoubleSpeedSource = [] { return true; };
    DrillContainer::current->FiveTimesSource = [] { return true; };
    DrillStoreData::current->DrillSalePercentSource = [] { return 50; };
    FreeDrillControl::current->HoldSource = [] { return true; };
    UFOControl::current->HoldSource = [] { return true; };
    MilestoneGate::current->PlayerPanelOpen = [] { return true; };
    RestTimeReward::current->MaxRestTimeSource = [] { return std::optional<int>(0); };
    DrillContainer::current->EarningChanged();
    Do("frames 1");
  }
  // The shop list scrolled to this many pixels from its top.
  void ScrollShopTo(float pixels) { DrillStoreControl::current->scroller->SetScrollPosition(pixels); }
  // Quick-buy button i (from the lowest level) pressed, even where a panel covers the strip.
  void PressQuickBuy(size_t i) { DrillBuyControl::current->buyBtns.at(i)->BuyBtnClicked(); }
  // The drill on cell c dragged to the trash, with a yes if the game asks (one of the best).
  void ThrowAway(int c) {
    Do("drag board/cell" + std::to_string(c) + " trash");
    Do("advance 0.3");  // a question opens in 0.22 s
    if (!State()["popup"]["shown"].is_null()) {
      Do("tap popup/box/yes");
      Do("advance 0.8");
    }
  }
  // Drills of these levels on the first free cells, each then dragged to the digging field.
  void PutWorkingDrills(const std::vector<int>& levels) {
    auto occupied = [this] {
      std::vector<bool> taken;
      const nlohmann::json s = State();
      for (const auto& c : s["board"]["cells"]) taken.push_back(c.contains("level"));
      return taken;
    };
    std::vector<bool> before = occupied();
    PutDrills(levels);
    std::vector<bool> after = occupied();
    for (size_t c = 0; c < after.size(); ++c) {
      if (after[c] && !before[c]) Do("drag board/cell" + std::to_string(c) + " field");
    }
    Do("advance 0.5");
  }
  // Drills of these levels on the first free cells, each set to work `gap` seconds after the
  // one before, as the launch restarts the drills that were working (without its random gaps).
  void StartWorkingDrills(const std::vector<int>& levels, double gap) {
    size_t first = 0;
    for (auto* cell : MergeControl::current->cells) first += cell->mergeObject != nullptr;
    PutDrills(levels);
    for (size_t c = first; c < first + levels.size(); ++c) {
      MergeObject* piece = MergeControl::current->cells[c]->mergeObject;
      piece->dataObject->nowWork.val(true);
      DrillContainer::current->SetDrill(piece->dataObject);
      MergeControl::current->MergeObjectStatusChange(piece->dataObject);
      if (gap > 0) Do("advance " + std::to_string(gap));
    }
  }
  // The rest-time upgrade bought up to this level (it sets the offline reward's cap).
  void SetRestTimeLevel(int level) { OthersData::current->_restTimeEarnLv->val(level); }
  // A protected value found edited from outside, as a holder's check would report it.
  void SuspectTampering(const std::string& name, const std::string& kind) { UserBanControl::Suspect(name, kind); }
  // Game time runs at this rate (0: stopped); real time runs on regardless.
  void SetTimeScale(float scale) { engine::Time::setTimeScale(scale); }
  // Quits, lets the server clock stand at the stamp of the quit plus `seconds`, and launches
  // again: the next launch measures an absence of exactly that long.
  void QuitAndComeBackAfter(int64_t seconds) {
    int64_t atQuit = State()["timeStamp"]["value"];
    Do("quit");
    Do("server freeze " + std::to_string(atQuit + seconds));
    Do("restart");
    UntilStarted();
    Do("advance 0.5");
  }
  LocalGameServer& server() { return *host().server(); }
  // The process is killed: no pause or quit save, the files stay as they are on disk now; then
  // the game is launched again on them.
  void KillAndRelaunch() {
    Do("kill");
    Do("restart");
    UntilStarted();
  }

  // Plays on, a frame at a time, as a player watching the board would, until its merge effects
  // have ended and the celebrations they held back had their frame to open (a second at most).
  void UntilMergeShown() {
    for (int i = 0; i < 60 && !State()["effects"]["merges"].empty(); ++i) Do("frames 1");
    EXPECT_TRUE(State()["effects"]["merges"].empty()) << "the merge effect never ended";
    Do("frames 1");
  }
  // Every open panel closes, as the back key would close them one by one.
  void CloseCelebrations() {
    UIPanelControl::current->HideAllUIPanelBack();
    Do("advance 0.4");
  }

  // A canvas point on cell c, dx to the right of its centre.
  std::string CellPoint(int c, float dx = 0) {
    auto p = MergeControl::current->cells[static_cast<size_t>(c)]->WorldPosition();
    return std::to_string(p.x + dx) + "," + std::to_string(p.y);
  }
  // The game clock's next tick will be this many seconds after the returned stamp.
  static int32_t StampBeforeNextTick(int seconds) { return GameTimer::TimeStamp() + 1 - seconds; }
  // Exactly one tick of the game clock.
  void Tick() { Do("advance 1"); }
  std::string Gold() { return State()["currency"]["gold"]; }
  // The gold as the top bar shows it.
  std::string ShownGold() { return MainUIControl::current->GoldLabel->GetText(); }
  BigInt GoldValue() { return *BigInt::Parse(Gold()); }

  // ---- timed bonuses and free boxes

  // The platform's pause and resume reach the game clock after every other component (the
  // platform fixes no order; the clock, made early, otherwise hears them first).
  void ClockHearsSignalsLast() {
    app().Unregister(GameTimer::current);
    app().Register(GameTimer::current);
  }
  // Plays on, a frame at a time, until the game clock has just ticked: the next second of
  // play passes without a tick.
  void JustAfterClockTick() {
    const int32_t before = GameTimer::TimeStamp();
    for (int i = 0; i < 70 && GameTimer::TimeStamp() == before; ++i) Do("frames 1");
  }
  // Draws of integers in [lo, hi) give these answers in turn (see ScriptedDraws).
  void AnswerDraws(int lo, int hi, std::vector<int> answers) { draws_.Answer(lo, hi, std::move(answers)); }
  // The double-speed bonus ends this many seconds from the game clock's present second.
  void SetDoubleSpeedLeft(int seconds) { DoubleSpeedControl::current->DoubleSpeedEndTime->val(GameTimer::TimeStamp() + seconds); }
  // The last free-box attempt was at the device clock's present second: the second the game
  // clock reads again when the game comes back to the foreground.
  void FreeBoxTriedNow() { FreeDrillControl::current->GetTime->val(GameTimer::DeviceClockValue()); }
  // The gold box is due: the next boxed drill that enters the board takes it.
  void GoldBoxDue() { DrillStoreData::current->isGoldbox->val(true); }
  // Nine counted gold purchases made: the next one opens the multi-drill offer.
  void MultiDrillOfferOneAway() { DrillStoreData::current->PurchaseCountForMultiDrill->val(DrillStoreData::kMultiDrillThreshold - 1); }
  // Plays on (at ten frames a second) until a UFO flies; one interval at most.
  void UntilUfoFlies() {
    for (int i = 0; i < 150; ++i) {
      if (UFOControl::current->flying()) return;
      Do("advance 0.5 10");
    }
    ADD_FAILURE() << "no UFO came";
  }
  // The reward panel opens as a touch on a UFO opens it.
  void OpenUfoReward() {
    UFORewardControl::current->Show();
    Do("advance 0.3");
  }
  // A tap on a node while a second finger rests elsewhere, on the canvas point `other`.
  void TapWithSecondFinger(const std::string& node, engine::Vec2 other) {
    engine::Vec2 p = app().scene()->Find(node)->WorldPosition();
    app().input.QueuePointerDown(1, other);
    Do("frames 1");
    app().input.QueuePointerDown(0, p);
    Do("frames 1");
    app().input.QueuePointerUp(0, p);
    Do("frames 1");
    app().input.QueuePointerUp(1, other);
    Do("frames 1");
  }

 private:
  ScriptedDraws draws_;
};

}  // namespace testing_support
