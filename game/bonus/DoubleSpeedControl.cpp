#include "bonus/DoubleSpeedControl.h"

#include "balance/StoredRanges.h"
#include "ads/ADControlDummy.h"
#include "drills/CurrencyData.h"
#include "drills/DrillContainer.h"
#include "engine/core/Log.h"
#include "engine/scene/Widgets.h"
#include "media/AudioSourcePool.h"
#include "startup/GameTimer.h"
#include "text/NumberFormat.h"
#include "text/TextUnit.h"
#include "ui/VxLabel.h"
#include "values/StoredRange.h"

#include <algorithm>
#include <cstdint>

namespace {

// A countdown text is no bound text: a language change must not bring the caption back.
void ShowCountdown(VxLabel* label, int seconds) {
  if (!label) return;
  label->key.clear();
  label->SetText(NumberFormat::getSecStringTimerType(seconds));
}

}  // namespace

DoubleSpeedControl::DoubleSpeedControl() : UIPanelBack("doubleSpeedPanel") {}

void DoubleSpeedControl::MakeData() {
  DoubleSpeedEndTime.emplace(category, "endTime");
  const int32_t now = GameTimer::TimeStamp();
  // An end further away than grants can reach (a clock set back, an edited save) would give
  // hours of bonus: it is held to the most grants can give from now.
  StoredRanges::Hold(*DoubleSpeedEndTime, StoredRanges::Loaded(now));
  if (now < DoubleSpeedEndTime->val()) {
    SetNowDouble(true);
    StartCountDown();
  } else {
    SetNowDouble(false);
  }
  if (LeftTimeLabel) LeftTimeLabel->SetText({});
  if (_nowDouble) {
    ShowLeftTime();  // the countdown shows from the start, not a second later
  } else {
    ShowButtonCaption();
  }
  engine::log::Info("now double : {0}", _nowDouble);
  RefreshLook();
}

void DoubleSpeedControl::Start() {
  if (ADControlDummy* ad = ADControlDummy::current) {
    reachability_ = ad->availabilityChangeEvent.Subscribe([this](bool online) {
      online_ = online;
      RefreshLook();
    });
  }
  online_ = ADControlDummy::AdAvailable();
  RefreshLook();
}

int DoubleSpeedControl::LeftTime() {
  if (!DoubleSpeedEndTime) return 0;
  const int32_t now = GameTimer::TimeStamp();
  int64_t left = int64_t{DoubleSpeedEndTime->val()} - now;
  if (left >= 0) return static_cast<int>(std::min<int64_t>(left, INT32_MAX));
  DoubleSpeedEndTime->val(now);
  return 0;
}

void DoubleSpeedControl::SetNowDouble(bool value) {
  bool changed = value != _nowDouble;
  _nowDouble = value;
  if (ActiveMark) ActiveMark->SetActive(value);
  // The gold per second doubles or halves: the earning label is shown again.
  if (changed && DrillContainer::current) DrillContainer::current->EarningChanged();
}

void DoubleSpeedControl::Show() {
  ShowUIDrillDown();
  if (_nowDouble) ShowLeftTime();
  RefreshLook();
}

void DoubleSpeedControl::AdShowBtnClicked() {
  AudioSourcePool::AudioPlay(SfxEffect::popup);
  if (!canSpeedAdd() || !ADControlDummy::current) return;
  ADControlDummy::current->ADShow([this] { SetSpeedDouble(); });
}

void DoubleSpeedControl::FairystoneUseBtnClicked() {
  AudioSourcePool::AudioPlay(SfxEffect::popup);
  bool can = canSpeedAdd();
  engine::log::Info("canSpeedAdd : {0}", can);
  CurrencyData* purse = CurrencyData::current;
  if (!can || !purse || !purse->CheckFairystone(kFairystonePrice)) return;
  purse->Fairystone->AddValue(-kFairystonePrice);
  SetSpeedDouble();
}

void DoubleSpeedControl::SetSpeedDouble() {
  if (!DoubleSpeedEndTime) return;
  int left = LeftTime();
  engine::log::Info("leftTime : {0} DoubleSpeedDuration : {1}", left, kMaxLeftForGrant);
  if (LeftTimeLabel) LeftTimeLabel->SetText({});
  if (left > kMaxLeftForGrant) return;  // refused
  const int32_t now = GameTimer::TimeStamp();
  if (DoubleSpeedEndTime->val() == 0) DoubleSpeedEndTime->val(now);
  DoubleSpeedEndTime->AddValue(FormulaData::DoubleSpeedDuration);
  engine::log::Info("doubleSpeedEndTime : {0}", DoubleSpeedEndTime->val());
  if (now < DoubleSpeedEndTime->val()) {
    SetNowDouble(true);
    StartCountDown();
  } else {
    SetNowDouble(false);
  }
  // The new total shows at once.
  if (_nowDouble) ShowLeftTime();
  RefreshLook();
  AudioSourcePool::AudioPlay(SfxEffect::speedUp);
}

void DoubleSpeedControl::StartCountDown() {
  if (nowCountDown) return;
  nowCountDown = true;
  StartRoutine(CountDown());
}

engine::Routine DoubleSpeedControl::CountDown() {
  for (;;) {
    co_await engine::WaitForSeconds(1);
    if (GameTimer::TimeStamp() < DoubleSpeedEndTime->val()) {
      SetNowDouble(true);
      ShowLeftTime();
      RefreshLook();
      continue;
    }
    if (LeftTimeLabel) LeftTimeLabel->SetText({});
    SetNowDouble(false);
    // The button goes back to its caption rather than keep its last countdown text.
    ShowButtonCaption();
    RefreshLook();
    nowCountDown = false;
    co_return;
  }
}

void DoubleSpeedControl::ShowLeftTime() {
  int left = LeftTime();
  ShowCountdown(LeftTimeLabel, left);
  ShowCountdown(LeftTimeBtnLabel, left);
}

void DoubleSpeedControl::ShowButtonCaption() {
  if (LeftTimeBtnLabel) LeftTimeBtnLabel->SetTextUnit(TextUnit::GetTextUnit(StringFileName::defaults, "doubleSpeed"));
}

void DoubleSpeedControl::RefreshLook() {
  // Read without moving the stored end: only the grants and the countdown do that.
  int64_t left = DoubleSpeedEndTime ? int64_t{DoubleSpeedEndTime->val()} - GameTimer::TimeStamp() : 0;
  bool canAdd = left <= kMaxLeftForGrant;
  const engine::Color dim(1, 1, 1, 0.7f);
  for (engine::Image* img : FairystoneImages) img->color = canAdd ? engine::Color::White() : dim;
  for (engine::Image* img : AdImages) img->color = canAdd && online_ ? engine::Color::White() : dim;
}

nlohmann::json DoubleSpeedControl::StateJson() const {
  if (!DoubleSpeedEndTime) return nullptr;  // not made yet
  int64_t left = std::max<int64_t>(0, int64_t{DoubleSpeedEndTime->val()} - GameTimer::TimeStamp());
  return {{"open", NowThisPanelShow},
          {"endTime", DoubleSpeedEndTime->val()},
          {"leftTime", left},
          {"active", _nowDouble},
          {"countingDown", nowCountDown},
          {"canAdd", left <= kMaxLeftForGrant},
          {"label", LeftTimeLabel ? LeftTimeLabel->GetText() : ""},
          {"buttonLabel", LeftTimeBtnLabel ? LeftTimeBtnLabel->GetText() : ""}};
}
