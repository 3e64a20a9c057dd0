#pragma once
// A started headless game, online, with named steps that put it into states a player would
// need a long time to reach by hand (drills of given levels on the board, a player level, a
// highest drill level, a purse). Tests then play on through the driver's taps and drags.
#include "support/ScenarioGame.h"

#include "balance/FormulaData.h"
#include "board/MergeBaseCell.h"
#include "board/MergeControl.h"
#include "board/MergeObject.h"
#include "bonus/DoubleSpeedControl.h"
#include "bonus/UFOControl.h"
#include "bonus/UFORewardControl.h"
#include "drills/CurrencyData.h"
#include "drills/DrillData.h"
#include "drills/LvData.h"
#include "engine/platform/Platform.h"
#include "shop/DrillBuyBtn.h"
#include "shop/DrillBuyControl.h"
#include "shop/DrillStoreControl.h"
#include "shop/DrillStoreData.h"
#include "shop/FreeDrillControl.h"
#include "startup/GameTimer.h"
#include "ui/UIPanelControl.h"
#include "values/BigInt.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    FormulaData::DrillSalePercentSource = nullptr;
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
    MergeControl::current->SetCellCount();
    Do("frames 1");
  }
  void SetExperience(int exp) { LvData::current->ExPoint->val(exp); }
  // The highest drill level reached, celebrated and the celebration closed.
  void SetHighestDrillLevel(int m) {
    DrillData::current->maxDrillLv->val(m);
    Do("frames 1");
    CloseCelebrations();
  }
  // The drill on cell c shows an unopened gold box.
  void MakeGoldBox(int c) { MergeControl::current->cells[static_cast<size_t>(c)]->mergeObject->SetGoldBox(); }
  void SetGold(const std::string& decimal) { CurrencyData::current->Gold->SetValue(*BigInt::Parse(decimal)); }
  void SetFairystone(int amount) { CurrencyData::current->Fairystone->val(amount); }
  // A drill discount in percent, as an upgrade would set it; the strip shows it at once.
  void SetDiscount(int percent) {
    FormulaData::DrillSalePercentSource = [percent] { return percent; };
    DrillBuyControl::current->RefreshPrices();
  }
  // The shop list scrolled to this many pixels from its top.
  void ScrollShopTo(float pixels) { DrillStoreControl::current->scroller->SetScrollPosition(pixels); }
  // Quick-buy button i (from the lowest level) pressed, even where a panel covers the strip.
  void PressQuickBuy(size_t i) { DrillBuyControl::current->buyBtns.at(i)->BuyBtnClicked(); }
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
  void GoldBoxDue() { DrillStoreData::current->isGoldbox = true; }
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
