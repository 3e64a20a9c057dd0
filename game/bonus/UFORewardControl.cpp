#include "bonus/UFORewardControl.h"

#include "balance/StoredRanges.h"
#include "ads/ADControlDummy.h"
#include "balance/DrillStaticData.h"
#include "balance/FormulaData.h"
#include "board/MergeControl.h"
#include "bonus/UFOControl.h"
#include "drills/CurrencyData.h"
#include "drills/DrillContainer.h"
#include "drills/DrillData.h"
#include "drills/DrillImageContainer.h"
#include "engine/core/Random.h"
#include "engine/scene/Tweens.h"
#include "engine/scene/Widgets.h"
#include "media/AudioSourcePool.h"
#include "startup/GameTimer.h"
#include "text/NumberFormat.h"
#include "text/TextUnit.h"
#include "ui/VxLabel.h"
#include "values/StoredRange.h"

#include <algorithm>
#include <cstdint>

namespace tw = engine::tweens;

namespace {

// The upper box level of the highest drill's row: the level of the four drills.
int DrillRewardLevel() {
  int m = DrillData::current ? DrillData::current->MaxLv() : 1;
  // The picture in Show and the grant both take the level from here. Without DrillData the row of
  // level 1 is used, and without DrillStaticData the result is 1.
  return DrillStaticData::current ? DrillStaticData::current->GetDrillData(m).boxMax : 1;
}

// The four drills' level on their picture, and a warning when the board has no free cell for
// them (they would wait in its queue); neither for five-fold earnings. The scene builder puts
// them in the panel's box by these names.
void ShowDrillNotes(UFORewardControl& panel) {
  const bool drills = panel._reward == UFORewardControl::RewardType::fourDrills;
  if (engine::Node* badge = panel.Find("box/level")) {
    badge->SetActive(drills);
    if (auto* lv = dynamic_cast<VxLabel*>(badge->Find("lv"))) lv->SetText(std::to_string(DrillRewardLevel()));
  }
  if (auto* full = dynamic_cast<VxLabel*>(panel.Find("box/boardFull"))) {
    full->SetActive(drills && MergeControl::current && MergeControl::current->CheckCellFull());
    full->Bind(StringFileName::defaults, "ufoBoardFull");
  }
}

// What a note shows while it is shown; empty otherwise.
std::string DrillNote(const UFORewardControl& panel, const char* node, const char* label) {
  const engine::Node* n = panel.Find(node);
  const auto* text = dynamic_cast<const VxLabel*>(panel.Find(label));
  return n && n->activeSelf() && text ? text->GetText() : std::string{};
}

}  // namespace

UFORewardControl::UFORewardControl() : UIPanelBack("ufoPanel") {}

SecureInt& UFORewardControl::holder() const {
  if (!_nowFiveTimes) _nowFiveTimes.emplace("ufofivetimes");
  return *_nowFiveTimes;
}

bool UFORewardControl::nowFiveTimes() const { return holder().val() != 0; }

VxSecureInt& UFORewardControl::endTime() {
  if (!FiveTimesEndTime) FiveTimesEndTime.emplace(category, "endTime");
  return *FiveTimesEndTime;
}

int UFORewardControl::LeftSeconds() {
  int64_t left = int64_t{endTime().val()} - GameTimer::TimeStamp();
  return static_cast<int>(std::clamp<int64_t>(left, 0, kFiveTimesSeconds));
}

void UFORewardControl::MakeData() {
  VxSecureInt& end = endTime();
  const int32_t now = GameTimer::TimeStamp();
  // An end further away than one claim reaches (a clock set back, an edited save) would give
  // more than was paid for: it is held to one claim from now. Saves from before it load as 0.
  StoredRanges::Hold(end, StoredRanges::Loaded(now));
  if (now < end.val()) RunFiveTimes();
}

void UFORewardControl::Start() {
  if (ADControlDummy* ad = ADControlDummy::current) reachability_ = ad->availabilityChangeEvent.Subscribe([this](bool online) { SetAdLook(online); });
  SetAdLook(ADControlDummy::AdAvailable());
}

void UFORewardControl::SetAdLook(bool online) {
  // Only the colour changes: a click on the dimmed button still goes on to ADShow.
  for (engine::Image* img : AdImages) img->color = online ? engine::Color::White() : engine::Color(1, 1, 1, 0.7f);
}

void UFORewardControl::Show() {
  if (nowFiveTimes()) {
    _reward = RewardType::fourDrills;
  } else {
    _reward = static_cast<RewardType>(engine::Random::Range(0, kRewardTypes));
  }
  if (_reward == RewardType::fiveTimes) {
    if (TitleLabel) TitleLabel->SetTextUnit(TextUnit::GetTextUnit(StringFileName::defaults, "gold5Time"));
    if (UnderImageText) UnderImageText->SetText("X5");
    if (RewardImage) RewardImage->sprite = fiveTimesValue;
  } else {
    if (TitleLabel) TitleLabel->SetTextUnit(TextUnit::GetTextUnit(StringFileName::defaults, "drill4"));
    if (UnderImageText) UnderImageText->SetText("X4");
    if (RewardImage) RewardImage->sprite = DrillImageContainer::Image(DrillRewardLevel());
  }
  ShowDrillNotes(*this);
  SetAdLook(ADControlDummy::AdAvailable());
  ShowUIDrillDown([this] { hideEvent(); });
}

void UFORewardControl::hideEvent() {
  // Every close, with or without a reward, brings the next UFO.
  if (Ufo) Ufo->intervalShow();
}

void UFORewardControl::AdShowBtnClicked() {
  AudioSourcePool::AudioPlay(SfxEffect::popup);
  if (!NowThisPanelShow || !ADControlDummy::current) return;
  ADControlDummy::current->ADShow([this] { RewardBtnAction(); });
}

void UFORewardControl::FairystoneBtnClicked() {
  AudioSourcePool::AudioPlay(SfxEffect::popup);
  CurrencyData* purse = CurrencyData::current;
  // Everything is checked before the price is taken, so a failed check costs nothing.
  // NowThisPanelShow keeps a further tap from paying again once the panel has closed.
  if (!NowThisPanelShow || !purse || !purse->CheckFairystone(kFairystonePrice)) return;
  purse->Fairystone->AddValue(-kFairystonePrice);
  RewardBtnAction();
}

void UFORewardControl::RewardBtnAction() {
  if (_reward == RewardType::fourDrills) {
    // Boxed, on the free cells; the rest wait in the board's queue.
    if (MergeControl::current) MergeControl::current->NewMultiMergeObject(DrillRewardLevel(), kDrillCount);
    AudioSourcePool::AudioPlay(SfxEffect::drillGift);
  } else if (!nowFiveTimes()) {  // five-fold earnings never overlap or extend
    endTime().val(GameTimer::TimeStamp() + kFiveTimesSeconds);
    RunFiveTimes();
    AudioSourcePool::AudioPlay(SfxEffect::fiveTimes);
  }
  HideUIForBackAction();
}

void UFORewardControl::RunFiveTimes() {
  // The shimmer stands still: fading it would redraw the field's edges, and all under them,
  // every frame for a minute.
  if (GoldGetEffect) GoldGetEffect->SetActive(true);
  if (FiveTimeLabelObject) FiveTimeLabelObject->SetActive(true);
  holder().val(1);
  if (DrillContainer::current) DrillContainer::current->EarningChanged();
  fiveTimeLeftSec = LeftSeconds();
  if (FiveTimeLeftSecLabel) FiveTimeLeftSecLabel->SetText(NumberFormat::getSecStringTimerType(fiveTimeLeftSec));
  if (countDown_ == 0) countDown_ = StartRoutine(CountDown());
}

engine::Routine UFORewardControl::CountDown() {
  while (fiveTimeLeftSec > 0) {
    co_await engine::WaitForSeconds(1);
    fiveTimeLeftSec = LeftSeconds();
    if (FiveTimeTransform) {
      if (!FiveTimeSeq.core()) {
        auto s = engine::Sequence::Make();
        s.Append(tw::Scale(FiveTimeTransform, 1.2f, 0.3)).Append(tw::Scale(FiveTimeTransform, 1.f, 0.3));
        FiveTimeSeq = s;
      } else {
        FiveTimeSeq.Restart();
      }
    }
    if (FiveTimeLeftSecLabel) FiveTimeLeftSecLabel->SetText(NumberFormat::getSecStringTimerType(fiveTimeLeftSec));
  }
  countDown_ = 0;
  holder().val(0);
  if (FiveTimeLeftSecLabel) FiveTimeLeftSecLabel->SetText({});
  if (DrillContainer::current) DrillContainer::current->EarningChanged();
  if (GoldGetEffect) GoldGetEffect->SetActive(false);
  if (FiveTimeLabelObject) FiveTimeLabelObject->SetActive(false);
}

nlohmann::json UFORewardControl::StateJson() const {
  return {{"open", NowThisPanelShow},
          {"reward", _reward == RewardType::fiveTimes ? "fiveTimes" : "fourDrills"},
          {"title", TitleLabel ? TitleLabel->GetText() : ""},
          {"underImage", UnderImageText ? UnderImageText->GetText() : ""},
          {"fiveTimes", nowFiveTimes()},
          {"secondsLeft", fiveTimeLeftSec},
          {"label", FiveTimeLeftSecLabel ? FiveTimeLeftSecLabel->GetText() : ""},
          {"goldEffect", GoldGetEffect && GoldGetEffect->activeSelf()},
          {"drillLevel", DrillNote(*this, "box/level", "box/level/lv")},
          {"boardFull", DrillNote(*this, "box/boardFull", "box/boardFull")}};
}
