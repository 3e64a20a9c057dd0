#include "SimPlayer.h"

#include "board/MergeBaseCell.h"
#include "board/MergeControl.h"
#include "board/MergeObject.h"
#include "ads/ADControlDummy.h"
#include "bonus/AchievementData.h"
#include "bonus/AchievementUIControl.h"
#include "bonus/DoubleSpeedControl.h"
#include "bonus/RestTimeReward.h"
#include "bonus/OtherUICell.h"
#include "bonus/OthersData.h"
#include "bonus/OthersStaticData.h"
#include "bonus/OthersUIControl.h"
#include "bonus/UFOControl.h"
#include "bonus/UFORewardControl.h"
#include "balance/DrillStaticData.h"
#include "balance/FormulaData.h"
#include "drills/CurrencyData.h"
#include "drills/DrillContainer.h"
#include "drills/DrillDataObject.h"
#include "drills/DrillData.h"
#include "drills/LvData.h"
#include "drills/StageData.h"
#include "shop/DrillBuyBtn.h"
#include "shop/DrillBuyControl.h"
#include "shop/DrillStoreControl.h"
#include "ui/PopUp.h"
#include "ui/UIPanelBack.h"
#include "ui/UIPanelControl.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace {

constexpr int kTopLevel = 60;

struct Piece {
  int level;
  int cell;
  bool working;
};

// The drills on the board a player can move: unboxed, on open cells.
std::vector<Piece> Pieces() {
  std::vector<Piece> out;
  MergeControl* board = MergeControl::current;
  for (size_t c = 0; c < board->cells.size(); ++c) {
    MergeObject* m = board->cells[c]->mergeObject;
    if (!board->CellActive(static_cast<int>(c)) || !m || m->boxShown() || !m->dataObject) continue;
    out.push_back({m->Lv(), static_cast<int>(c), m->dataObject->nowWork.val()});
  }
  return out;
}

const UIPanelBack* OpenPanel() {
  for (const UIPanelBack* p : UIPanelControl::current->panels) {
    if (p && p->NowThisPanelShow) return p;
  }
  return nullptr;
}

// The best gold purchase the purse allows on the quick-buy strip.
DrillBuyBtn* BestAffordable() {
  const BigInt& gold = CurrencyData::current->Gold->val();
  DrillBuyBtn* best = nullptr;
  for (DrillBuyBtn* b : DrillBuyControl::current->buyBtns) {
    if (!b->activeSelf() || b->isFree || b->price > gold) continue;
    if (!best || b->_drillLv() > best->_drillLv()) best = b;
  }
  return best;
}

}  // namespace

void SimPlayer::PlayUntil(double until) {
  // A hair short counts as there: frames of 1/fps do not add up to the span exactly.
  while (game_.Now() < until - 1e-6) {
    if (PlaysInVisits(options_.policy)) {
      // A visit starts on the period's grid; the rest of the period the game is closed, and
      // only the clocks move (the server's with them), as for a phone in a pocket.
      const bool idle = options_.policy == SimPolicy::idle;
      const double play = idle ? options_.idlePlay : options_.sessionPlay;
      const double period = idle ? options_.idlePeriod : 86400.0 / options_.sessionsPerDay;
      double visitStart = std::floor(game_.Now() / period + 1e-9) * period;
      visitEnd_ = visitStart + play;
      if (game_.Now() >= visitEnd_ - 1e-6) {
        double back = std::min(until, visitStart + period);
        if (back - game_.Now() <= 1e-6) break;
        game_.CloseFor(back - game_.Now());
        record_.SessionStarted(game_.Now());
        justReturned_ = true;
        Progress(until);
        continue;
      }
    }
    Think();
    game_.Play(std::min(options_.think, std::max(0.0, until - game_.Now())));
    Progress(until);
  }
  Progress(until, true);
}

void SimPlayer::Progress(double until, bool last) {
  if (!options_.progress) return;
  auto now = std::chrono::steady_clock::now();
  if (!last && now - lastProgress_ < std::chrono::seconds(2)) return;
  lastProgress_ = now;
  std::cerr << fmt::format("\rdrillstone-sim: {0} of {1} played, player level {2}, stage {3}, highest drill {4}   ",
                           SimRecord::Duration(game_.Now()), SimRecord::Duration(until), LvData::current ? LvData::current->level() : 0,
                           StageData::current ? StageData::current->currentStage() : 0, DrillData::current ? DrillData::current->MaxLv() : 0);
  if (last) std::cerr << "\n";
  std::cerr.flush();
}

void SimPlayer::Think() {
  if (!game_.running()) return;
  // DS_SIM_TRACE=1: one line per look (purse, field, board, strip), to see why a run stalls.
  if (std::getenv("DS_SIM_TRACE")) {
    auto s = game_.host().app().State();
    std::cerr << game_.Now() << " gold " << s["currency"]["gold"] << " field " << s["field"]["inUse"] << "/" << s["level"].dump() << " panels " << s["panels"]["open"].dump() << " board";
    for (auto& c : s["board"]["cells"]) std::cerr << " " << (c.contains("level") ? std::to_string(c["level"].get<int>()) + (c["working"].get<bool>() ? "w" : "") + (c["boxed"].get<bool>() ? "b" : "") : (c["active"].get<bool>() ? "." : "x"));
    std::cerr << " strip";
    for (auto& b : s["quickBuy"]["buttons"]) std::cerr << " " << b["level"] << ":" << b["price"];
    std::cerr << "\n";
  }
  if (HandlePanels()) return;
  if (justReturned_) {
    // What a returning player finds, the offline reward collected, before it spends. The
    // reward is offered only once the server has answered: until then the player waits.
    if (RestTimeReward::current && RestTimeReward::current->StateJson().value("waiting", false)) return;
    justReturned_ = false;
    record_.Returned(game_.Now(), SomethingToBuy());
  }
  OpenBoxes();
  for (int i = 0; i < 15; ++i) {
    const int level = LvData::current->level(), best = DrillData::current->MaxLv();
    if (!MergeOnePair()) break;
    // A new highest drill or a level: its panel first, once the merge effect has played.
    if (OpenPanel() || LvData::current->level() > level || DrillData::current->MaxLv() > best) return;
  }
  FillField();
  MakeRoom();
  Buy();
  FillField();
  ClaimQuests();
  if (adverts()) TakeAdverts();
  if (upgrades()) {
    BuyUpgrades();
    SpendFairystone();
    TouchUfo();
  }
}

bool SimPlayer::SomethingToBuy() const { return BestAffordable() != nullptr; }

bool SimPlayer::HandlePanels() {
  const UIPanelBack* p = OpenPanel();
  if (!p) {
    trashQuestion_ = false;
    return false;
  }
  const std::string& name = p->name();
  if (name == "popup") {
    // Only the trash asks yes or no while this player plays; anything else gets a no.
    const auto& buttons = PopUp::current->OKBtn;
    if (buttons && buttons->activeSelf()) {
      game_.Do("tap popup/box/ok");
    } else {
      game_.Do(trashQuestion_ ? "tap popup/box/yes" : "tap popup/box/no");
    }
    trashQuestion_ = false;
    game_.Do("advance 0.8");
    return true;
  }
  if (name == "restTime") {
    CollectOfflineReward();
    return true;
  }
  if (name == "ufoPanel" && upgrades() && !adverts() && CurrencyData::current->CheckFairystone(UFORewardControl::kFairystonePrice)) {
    // The UFO's reward for fairystone, when a stone pays more here than anywhere else now.
    if (UfoValue() / UFORewardControl::kFairystonePrice >= BestStandingValuePerStone() && game_.Do("tap ufoPanel/box/fairystone")) {
      record_.FairystoneSpent("the UFO", UFORewardControl::kFairystonePrice);
      game_.Do("advance 0.5");
    }
    if (OpenPanel() == p) game_.Do("key back");
    game_.Do("advance 0.5");
    return true;
  }
  // While the gate makes the player wait, an advert offer is closed like any other.
  if (adverts() && ADControlDummy::AdAvailable() && (name == "ufoPanel" || name == "goldBoxPanel" || name == "multiDrillPanel" || name == "doubleSpeedPanel")) {
    Advert("tap " + name + "/box/ad");
    game_.Do("advance 0.5");
    if (OpenPanel() == p) game_.Do("key back");  // the offer was not there (offline, say)
    return true;
  }
  // Celebrations and offers not taken: closed as the back key closes them.
  game_.Do("key back");
  game_.Do("advance 0.5");
  return true;
}

void SimPlayer::Advert(const std::string& tap) {
  const double at = game_.Now();
  if (!game_.Do(tap)) return;
  // The advert plays: the game runs on, the player does nothing else.
  game_.Play(options_.advertSeconds);
  record_.AdvertWatched(at, options_.advertSeconds);
}

void SimPlayer::OpenBoxes() {
  MergeControl* board = MergeControl::current;
  for (size_t c = 0; c < board->cells.size(); ++c) {
    MergeObject* m = board->cells[c]->mergeObject;
    if (m && m->boxShown() && board->CellActive(static_cast<int>(c))) {
      game_.Do("tap " + Cell(static_cast<int>(c)));
      game_.Do("advance 0.3");  // the box opens
      if (OpenPanel()) return;  // a gold box's panel
    }
  }
}

bool SimPlayer::MergeOnePair() {
  std::vector<Piece> pieces = Pieces();
  // Lowest levels first; idle partners before working ones, so that fewer drills stop.
  std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
    return a.level != b.level ? a.level < b.level : a.working < b.working;
  });
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    const Piece& a = pieces[i];
    const Piece& b = pieces[i + 1];
    if (a.level != b.level || a.level >= kTopLevel) continue;
    for (const Piece* w : {&a, &b}) {
      if (w->working) game_.Do("tap " + Cell(w->cell));  // called back from the field
    }
    return Drag(Cell(b.cell), Cell(a.cell));
  }
  return false;
}

void SimPlayer::FillField() {
  for (int guard = 0; guard < 12; ++guard) {
    std::vector<Piece> pieces = Pieces();
    const Piece* bestIdle = nullptr;
    const Piece* weakestWorking = nullptr;
    for (const Piece& p : pieces) {
      if (!p.working && (!bestIdle || p.level > bestIdle->level)) bestIdle = &p;
      if (p.working && (!weakestWorking || p.level < weakestWorking->level)) weakestWorking = &p;
    }
    if (!bestIdle) return;
    if (DrillContainer::current->CanSetDrill()) {
      if (!Drag(Cell(bestIdle->cell), "field")) return;
    } else if (weakestWorking && weakestWorking->level < bestIdle->level) {
      game_.Do("tap " + Cell(weakestWorking->cell));
      if (!Drag(Cell(bestIdle->cell), "field")) return;
    } else {
      return;
    }
    if (OpenPanel()) return;
  }
}

void SimPlayer::MakeRoom() {
  // A full board of different drills: the weakest goes, when the strip offers better.
  if (MergeControl::current->EmptyCellCount() > 0 || savingForUpgrade_) return;
  DrillBuyBtn* best = BestAffordable();
  if (!best) return;
  std::vector<Piece> pieces = Pieces();
  const Piece* weakest = nullptr;
  for (const Piece& p : pieces) {
    // Idle drills go before working ones.
    if (!weakest || std::make_pair(p.working, p.level) < std::make_pair(weakest->working, weakest->level)) weakest = &p;
  }
  if (!weakest || weakest->level >= best->_drillLv()) return;
  if (weakest->working) game_.Do("tap " + Cell(weakest->cell));
  trashQuestion_ = true;
  Drag(Cell(weakest->cell), "trash");
  game_.Do("advance 0.3");  // a question opens in 0.22 s
  HandlePanels();
}

void SimPlayer::Buy() {
  for (int guard = 0; guard < 15 && MergeControl::current->EmptyCellCount() > 0; ++guard) {
    if (OpenPanel()) return;
    DrillBuyBtn* best = savingForUpgrade_ ? nullptr : BestAffordable();
    if (adverts()) {
      for (DrillBuyBtn* b : DrillBuyControl::current->buyBtns) {
        if (b->activeSelf() && b->isFree && ADControlDummy::AdAvailable()) {
          best = b;
          break;
        }
      }
    }
    if (!best) return;
    const bool advert = best->isFree;
    best->BuyBtnClicked();  // what a tap on the strip's button does
    game_.Do("advance 0");
    if (advert) {
      record_.AdvertWatched(game_.Now(), options_.advertSeconds);
      game_.Play(options_.advertSeconds);
    }
  }
}

void SimPlayer::ClaimQuests() {
  if (!AchievementData::current || !AchievementData::current->AnyClaimable()) return;
  if (!game_.Do("tap bottombar/achievement")) return;
  game_.Do("advance 0.6");  // the list fills 0.3 s after the panel opens
  for (int guard = 0; guard < 8; ++guard) {
    bool claimed = false;
    const nlohmann::json panel = AchievementUIControl::current->StateJson();
    for (const auto& cell : panel["cells"]) {
      if (cell["claimable"].get<bool>() && !cell["button"].get<std::string>().empty()) {
        claimed = game_.Do("tap " + cell["button"].get<std::string>());
        game_.Do("advance 0.3");
        break;
      }
    }
    if (!claimed) break;
  }
  game_.Do("tap achievementPanel/box/close");
  game_.Do("advance 0.3");
}

void SimPlayer::TakeAdverts() {
  if (OpenPanel()) return;
  if (DoubleSpeedControl::current && DoubleSpeedControl::current->canSpeedAdd() && ADControlDummy::AdAvailable()) {
    if (game_.Do("tap bottombar/speed")) {
      game_.Do("advance 0.4");
      HandlePanels();
    }
  }
  if (UFOControl::current && UFOControl::current->flying() && !OpenPanel()) {
    if (game_.Do("tap ufo/saucer")) {
      game_.Do("advance 0.4");
      HandlePanels();
    }
  }
}

namespace {

double Approx(const BigInt& v) { return v.ToDouble(); }

// The best drill the strip sells for gold, with its price now.
const DrillBuyBtn* TopOfStrip() {
  const DrillBuyBtn* top = nullptr;
  for (const DrillBuyBtn* b : DrillBuyControl::current->buyBtns) {
    if (b->activeSelf() && !b->isFree && (!top || b->_drillLv() > top->_drillLv())) top = b;
  }
  return top;
}

// What a drill of level `lv` is worth in gold: two of the level below it, down to the best
// drill the strip sells, at that drill's price now.
double DrillValue(int lv) {
  const DrillBuyBtn* top = TopOfStrip();
  if (!top) return 0;
  return Approx(top->price) * std::pow(2.0, lv - top->_drillLv());
}

}  // namespace

double SimPlayer::BaseGoldPerSecond() const {
  double gps = Approx(DrillContainer::current->GoldPerSecond());
  if (DoubleSpeedControl::current && DoubleSpeedControl::current->nowDouble()) gps /= 2;
  if (UFORewardControl::current && UFORewardControl::current->nowFiveTimes()) gps /= FormulaData::UFORewardMultiply;
  return gps;
}

double SimPlayer::SessionLeft() const { return PlaysInVisits(options_.policy) ? std::max(0.0, visitEnd_ - game_.Now()) : 86400.0; }

double SimPlayer::UfoValue() const {
  if (UFORewardControl::current->_reward == UFORewardControl::RewardType::fiveTimes) {
    return (FormulaData::UFORewardMultiply - 1) * std::min(60.0, SessionLeft()) * BaseGoldPerSecond();
  }
  const int lv = DrillStaticData::current->GetDrillData(DrillData::current->MaxLv()).boxMax;
  return 4 * DrillValue(lv);
}

double SimPlayer::BestStandingValuePerStone(std::string* what, std::string* button, int* price) {
  double best = 0;
  // Double speed: 150 s of doubled earnings, as far as the session lasts.
  if (DoubleSpeedControl::current && DoubleSpeedControl::current->canSpeedAdd()) {
    const double left = std::max(0, DoubleSpeedControl::current->LeftTime());
    const double useful = std::max(0.0, std::min<double>(FormulaData::DoubleSpeedDuration, SessionLeft() - left));
    best = useful * BaseGoldPerSecond() / DoubleSpeedControl::kFairystonePrice;
    if (what) *what = "double speed";
    if (button) *button = "speed";
    if (price) *price = DoubleSpeedControl::kFairystonePrice;
  }
  // The shop's fairystone drills: the levels just above the strip's.
  if (MergeControl::current->EmptyCellCount() > 0) {
    const int m = DrillData::current->MaxLv();
    for (int lv = FormulaData::DrillStoreGoldBuyMaxLv(m) + 1; lv <= m - 2 && lv >= 1; ++lv) {
      const int stones = DrillStaticData::current->GetDrillData(lv).GetGemPriceInt();
      if (stones <= 0) continue;
      const double per = DrillValue(lv) / stones;
      if (per > best) {
        best = per;
        if (what) *what = "shop drills";
        if (button) *button = "shop:" + std::to_string(lv);
        if (price) *price = stones;
      }
    }
  }
  return best;
}

void SimPlayer::SpendFairystone() {
  for (int guard = 0; guard < 4; ++guard) {
    if (OpenPanel()) return;
    std::string what, button;
    int price = 0;
    if (BestStandingValuePerStone(&what, &button, &price) <= 0 || price <= 0) return;
    if (!CurrencyData::current->CheckFairystone(price + Reserve())) return;
    const int before = CurrencyData::current->Fairystone->val();
    if (button == "speed") {
      if (!game_.Do("tap bottombar/speed")) return;
      game_.Do("advance 0.4");
      game_.Do("tap doubleSpeedPanel/box/fairystone");
      game_.Do("advance 0.4");
    } else {
      const int lv = std::stoi(button.substr(5));
      if (!game_.Do("tap bottombar/shop")) return;
      game_.Do("advance 0.5");  // the list loads 0.3 s after the panel opens
      for (const auto& cell : DrillStoreControl::current->StateJson()["cells"]) {
        if (cell["level"] == lv && cell["kind"] == "fairystone" && !cell["disabled"].get<bool>()) {
          game_.Do("tap " + cell["button"].get<std::string>());
          game_.Do("advance 0.3");
          break;
        }
      }
    }
    while (const UIPanelBack* p = OpenPanel()) {
      if (p->name() != "shopPanel" && p->name() != "doubleSpeedPanel") break;  // a celebration: the next look closes it
      game_.Do("key back");
      game_.Do("advance 0.4");
    }
    const int spent = before - CurrencyData::current->Fairystone->val();
    if (spent <= 0) return;  // refused: the next look tries again
    record_.FairystoneSpent(what, spent);
  }
}

void SimPlayer::TouchUfo() {
  if (OpenPanel() || !UFOControl::current || !UFOControl::current->flying()) return;
  if (!CurrencyData::current->CheckFairystone(UFORewardControl::kFairystonePrice + Reserve())) return;
  if (game_.Do("tap ufo/saucer")) {
    game_.Do("advance 0.4");
    HandlePanels();
  }
}

void SimPlayer::CollectOfflineReward() {
  const double before = Approx(CurrencyData::current->Gold->val());
  bool tripled = false;
  if (adverts() && ADControlDummy::AdAvailable()) {
    Advert("tap restTime/box/ad");
    tripled = true;
  } else if (upgrades() && CurrencyData::current->CheckFairystone(RestTimeReward::kFairystonePrice)) {
    // Two more rewards for three stones: nothing else a stone buys comes near.
    const int stones = CurrencyData::current->Fairystone->val();
    game_.Do("tap restTime/box/fairystone");
    tripled = CurrencyData::current->Fairystone->val() < stones;
    if (tripled) record_.FairystoneSpent("the offline reward", stones - CurrencyData::current->Fairystone->val());
  }
  if (!tripled) game_.Do("tap restTime/box/collect");
  game_.Do("advance 0.5");
  if (OpenPanel() && OpenPanel()->name() == "restTime") game_.Do("key back");
  record_.OfflineRewardCollected(Approx(CurrencyData::current->Gold->val()) - before, tripled);
}

void SimPlayer::BuyUpgrades() {
  savingForUpgrade_ = false;
  if (OpenPanel() || !OthersData::current || !OthersStaticData::current) return;
  const double gps = BaseGoldPerSecond();
  if (gps <= 0) return;
  const double gold = Approx(CurrencyData::current->Gold->val());
  for (bool discount : {true, false}) {
    const int lv = discount ? OthersData::current->SaleLv() : OthersData::current->RestTimeEarnLv();
    if (lv >= OthersData::kMaxLv) continue;
    double price = 0, gain = 0;
    if (discount) {
      auto now = OthersStaticData::current->getDrillObject(lv), next = OthersStaticData::current->getDrillObject(lv + 1);
      price = Approx(now.lvUpPrice);
      // The income goes into drills; the step takes its points off every later purchase.
      gain = (next.salePercent - now.salePercent) / 100.0 * gps * options_.payback;
    } else {
      auto now = OthersStaticData::current->GetRestTimeObject(lv), next = OthersStaticData::current->GetRestTimeObject(lv + 1);
      price = Approx(now.lvUpPrice);
      // The extra cap on the next absence that reaches it, at a quarter of the displayed
      // earning a second (three times that when the reward is tripled).
      const double triple = options_.policy == SimPolicy::casual ? RestTimeReward::kClaimMultiply : 1;
      gain = (next.maxRestTime - now.maxRestTime) * 0.25 * gps * triple;
    }
    if (gain < price) continue;
    if (gold < price) {
      savingForUpgrade_ = true;
      return;
    }
    if (!game_.Do("tap bottombar/upgrade")) return;
    game_.Do("advance 0.4");
    const std::string buy = OthersUIControl::current->cells[discount ? 0 : 1]->StateJson()["node"].get<std::string>();
    game_.Do("tap " + buy);
    game_.Do("advance 0.2");
    game_.Do("tap upgradePanel/box/close");
    game_.Do("advance 0.3");
    const int after = discount ? OthersData::current->SaleLv() : OthersData::current->RestTimeEarnLv();
    if (after > lv) record_.UpgradeBought(game_.Now(), discount, after);
    return;  // one step a look: the purse has changed
  }
}
