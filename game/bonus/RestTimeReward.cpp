#include "bonus/RestTimeReward.h"

#include "ads/ADControlDummy.h"
#include "balance/FormulaData.h"
#include "balance/TableRows.h"
#include "drills/CurrencyData.h"
#include "drills/DrillContainer.h"
#include "drills/DrillControl.h"
#include "drills/LvData.h"
#include "drills/StageData.h"
#include "engine/core/Log.h"
#include "engine/scene/Widgets.h"
#include "media/AudioSourcePool.h"
#include "net/TimeStamp.h"
#include "startup/MainController.h"
#include "text/Localize.h"
#include "text/NumberFormat.h"
#include "text/TextUnit.h"
#include "ui/VxLabel.h"
#include "values/StoredRange.h"

#include <algorithm>

namespace {

constexpr int kMinLevel = 3;
// A stored pause time this far after the server's now was never written by this game (the
// server clock does not run back an hour); a smaller lead is clock skew between servers.
constexpr int64_t kLeadTolerance = 3600;

std::string Text(const char* key, std::vector<TextUnit::Param> prams = {}) { return TextUnit::GetText(StringFileName::defaults, key, prams); }

}  // namespace

RestTimeReward::RestTimeReward() : UIPanelBack("restTime") {
  // The panel's texts are composed: a new language or notation composes them again.
  language_ = Localize::LocalChangeEvent.Subscribe([this] {
    if (NowThisPanelShow) SetTexts();
  });
}

std::optional<int> RestTimeReward::Cap() const {
  if (MaxRestTimeSource) return MaxRestTimeSource();
  return defaultCap_;
}

std::optional<int32_t> RestTimeReward::Now32() {
  int64_t v = TimeStamp::value();
  if (TimeStamp::timeStampReady() != GetTimeStampResult::Success || v < 0) return std::nullopt;
  auto low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
  if (low == 0) return 1;    // 0 means "never recorded"
  if (low == -1) return -2;  // −1 means "no server time then"
  return low;
}

void RestTimeReward::RecordLeaving() {
  // Without a server time the stored one of an earlier launch stays: the next reward measures
  // from the last moment known for sure, never from nothing.
  if (std::optional<int32_t> now = Now32()) GamePauseTime->val(*now);
}

void RestTimeReward::SetTexts() {
  const BigInt reward = rewardValue.val();
  if (RewardOriginLabel) RewardOriginLabel->SetText(NumberFormat::ToMString(reward.ToString()));
  // The label shows what the multiplied claim pays.
  if (RewardMultiplyLabel) RewardMultiplyLabel->SetText(NumberFormat::ToMString((reward * BigInt(kClaimMultiply)).ToString()));
  if (AwayLabel) {
    AwayLabel->SetActive(shownAway_ >= 0);
    if (shownAway_ >= 0) AwayLabel->SetText(Text("offlineAway", {TextUnit::Param{NumberFormat::secToStringLong(shownAway_)}}));
  }
  if (CapLabel) {
    CapLabel->SetActive(shownCap_ >= 0);
    if (shownCap_ >= 0) CapLabel->SetText(Text("offlineCap", {TextUnit::Param{NumberFormat::secToStringLong(shownCap_)}}));
  }
}

void RestTimeReward::MakeData() {
  GamePauseTime.emplace(category, "pauseTime");
  // Every 32-bit value is the low half of some server stamp (past 2038 the negative ones too),
  // so the stored value has no range to hold here; CheckRestTime holds it to the server's now.
  rewardValue.SetValue(int64_t{0});
  try {
    auto rows = TableRows::RestTimes();
    if (rows.empty()) throw std::runtime_error("the rest-time table has no rows");
    defaultCap_ = rows.front().maxRestTime;
  } catch (const std::exception& e) {
    engine::log::Error("no offline reward cap: {0}", e.what());
    defaultCap_ = 0;
  }
  made_ = true;
  StartWaiting();
}

void RestTimeReward::Start() {
  if (ADControlDummy* ad = ADControlDummy::current) online_ = ad->availabilityChangeEvent.Subscribe([this](bool online) { SetAdLook(online); });
  SetAdLook(ADControlDummy::AdAvailable());
}

void RestTimeReward::SetAdLook(bool online) {
  for (engine::Image* img : AdImages) img->color = online ? engine::Color::White() : engine::Color(1, 1, 1, 0.7f);
}

void RestTimeReward::StartWaiting() {
  if (waiting_ != 0) StopRoutine(waiting_);
  waiting_ = StartRoutine(Waiting());
}

engine::Routine RestTimeReward::Waiting() {
  // The server's answer, the upgrade cap and the started game with every working drill back
  // at work: the reward counts the drills that earn.
  for (;;) {
    TimeStamp* stamp = TimeStamp::current;
    MainController* main = MainController::current;
    DrillContainer* field = DrillContainer::current;
    bool ready = stamp && stamp->TimeStampProcessEnd && Cap().has_value() && main && main->gameStarted && (!field || field->StartDrillsDone());
    if (ready) break;
    co_await engine::NextFrame();
  }
  waiting_ = 0;
  CheckRestTime();
}

void RestTimeReward::CheckRestTime() {
  if (!GamePauseTime) return;
  int level = LvData::current ? LvData::current->level() : 0;
  const std::optional<int32_t> server = Now32();
  if (!server || level < kMinLevel) return;
  const int32_t pause = GamePauseTime->val();
  if (pause == 0) return;
  const int32_t now = *server;
  if (pause == -1) {
    // An older build stored this for a launch without a server time: how long the player was
    // away is not known, and an unknown absence pays nothing. From now on the time is known.
    engine::log::Info("restTimeSec : unknown, the last leaving had no server time");
    GamePauseTime->val(now);
    return;
  }
  Check c;
  const int64_t d = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(pause));
  c.away = d;
  engine::log::Info("restTimeSec : {0}", d);
  if (d < -kLeadTolerance) {
    stored_range::Warn(GamePauseTime->key(), pause, now);
    GamePauseTime->val(now);
    return;
  }
  c.cap = std::max(Cap().value_or(0), 0);
  c.counted = std::min<int64_t>(d, c.cap);
  last_ = c;
  if (c.counted <= FormulaData::MinRestTime) return;

  // Each drill's table earning scaled by the stage (half what a tick pays) for half the seconds
  // away: a quarter of the gold per second the display shows.
  BigInt total(0);
  double m = StageData::current ? StageData::current->staticData.earingUp : 1.0;
  if (DrillContainer* field = DrillContainer::current) {
    for (DrillControl* slot : field->drillObjects) {
      if (slot->activeInHierarchy() && slot->gold) total += FormulaData::DrillMultyplyDouble(slot->gold->val(), m);
    }
  }
  auto s = static_cast<int>(static_cast<float>(c.counted) * 0.5f);
  rewardValue.SetValue(total * BigInt(s));
  ++offers_;

  shownAway_ = c.away;
  shownCap_ = d > c.cap ? c.cap : -1;
  SetTexts();
  SetAdLook(ADControlDummy::AdAvailable());
  adShow = false;
  paid_ = BigInt(0);
  ShowUIDrillDown([this] { SendReward(); });
  pauseTimeSave = false;
}

void RestTimeReward::PayUpTo(const BigInt& due) {
  CurrencyData* purse = CurrencyData::current;
  if (!purse || !purse->Gold || !(paid_ < due)) return;
  purse->Gold->AddValue(due - paid_);
  paid_ = due;
}

void RestTimeReward::SendReward() {
  PayUpTo(adShow ? rewardValue.val() * BigInt(kClaimMultiply) : rewardValue.val());
  // The absence is paid up to now: a game ended later without a pause or quit (a crash after
  // a periodic save) must not pay it again from the old time.
  RecordLeaving();
}

void RestTimeReward::AdShowBtnClicked() {
  AudioSourcePool::AudioPlay(SfxEffect::popup);
  if (!NowThisPanelShow || !ADControlDummy::current) return;
  ADControlDummy::current->ADShow([this] {
    adShow = true;
    HideUI();
  });
}

void RestTimeReward::FairystoneBtnClicked() {
  AudioSourcePool::AudioPlay(SfxEffect::popup);
  CurrencyData* purse = CurrencyData::current;
  // Only while the panel is open: a tap during its closing tween must not take the stones.
  if (!NowThisPanelShow || !purse || !purse->CheckFairystone(kFairystonePrice)) return;
  adShow = true;
  HideUI();
  purse->Fairystone->AddValue(-kFairystonePrice);
}

void RestTimeReward::OnApplicationPause(bool pause) {
  if (!made_) return;
  if (pause) {
    // A paused game may be ended without a quit: the plain reward goes into the save made
    // now, and the panel stays for the rest of a multiplied claim after a resume.
    if (NowThisPanelShow) PayUpTo(rewardValue.val());
    RecordLeaving();
    pauseTimeSave = true;
  } else {
    pauseTimeSave = false;
    StartWaiting();
  }
}

void RestTimeReward::OnApplicationQuit() {
  if (!made_) return;
  // Quitting with the panel open takes the plain reward, as the back key would.
  if (NowThisPanelShow) PayUpTo(rewardValue.val());
  if (!pauseTimeSave) RecordLeaving();
}

nlohmann::json RestTimeReward::StateJson() const {
  nlohmann::json out = {{"pauseTime", GamePauseTime ? nlohmann::json(GamePauseTime->val()) : nlohmann::json()},
                        {"open", NowThisPanelShow},
                        {"reward", rewardValue.val().ToString()},
                        {"lastPaid", paid_ == BigInt(0) ? std::string() : paid_.ToString()},  // the last offer's payments in all
                        {"offers", offers_},
                        {"waiting", waiting_ != 0}};
  if (last_) {
    out["away"] = last_->away;
    out["counted"] = last_->counted;
    out["cap"] = last_->cap;
  }
  if (RewardMultiplyLabel) out["multiplied"] = RewardMultiplyLabel->GetText();
  if (AwayLabel && AwayLabel->activeSelf()) out["awayText"] = AwayLabel->GetText();
  if (CapLabel && CapLabel->activeSelf()) out["capText"] = CapLabel->GetText();
  return out;
}
