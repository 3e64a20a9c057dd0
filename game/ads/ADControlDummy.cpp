/*
 * Grants advert rewards at once when the device is online and, without a provider, when the
 * interval since the last grant has passed. ADShow decides afresh on each call, while Start's
 * routine and Update feed Refresh, which folds reachability and cooldown into one flag and its
 * change event. Provider and interval are read at construction, so a later settings change does
 * not alter an existing gate.
 */
#include "ads/ADControlDummy.h"

#include "balance/StoredRanges.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "media/AudioSourcePool.h"
#include "persistence/DataSaveBinary.h"
#include "startup/GameTimer.h"
#include "text/NumberFormat.h"
#include "text/TextUnit.h"
#include "ui/VxToastMessage.h"

#include <algorithm>
#include <climits>
#include <cstdint>

ADControlDummy::ADControlDummy() : engine::Behaviour("ADControlDummy"), provider_(HasProvider()), interval_(MinInterval()) {}

bool ADControlDummy::HasProvider() { return engine::Settings::Get().GetString("Ads.provider", "none") != "none"; }

int ADControlDummy::MinInterval() { return std::clamp(engine::Settings::Get().GetInt("Ads.minInterval", 180), 0, kMaxInterval); }

// Null until the save data is made, which callers treat as no wait; after that the value is
// created once and kept.
VxInt* ADControlDummy::LastReward() const {
  if (lastReward_) return &*lastReward_;
  if (!DataSaveBinary::current || !DataSaveBinary::current->dataMade()) return nullptr;
  lastReward_.emplace(category, "lastReward");
  // A grant later than now (an edited save, a clock set back) would hold every advert back
  // for longer than the interval: it counts as a grant now.
  StoredRanges::Hold(*lastReward_, StoredRanges::Loaded(GameTimer::TimeStamp()));
  return &*lastReward_;
}

int ADControlDummy::CooldownLeft() const {
  const int interval = interval_;
  if (provider_ || interval == 0) return 0;
  VxInt* last = LastReward();
  if (!last || last->val() == 0) return 0;  // none granted yet
  // With an interval of 180, a grant at 1000 leaves 80 at time 1100 and 0 from 1180 on. The 64-bit
  // sum keeps a large stored time from overflowing.
  int64_t left = int64_t{last->val()} + interval - GameTimer::TimeStamp();
  return static_cast<int>(std::clamp<int64_t>(left, 0, interval));
}

nlohmann::json ADControlDummy::StateJson() const {
  return {{"reachable", reachable_}, {"provider", provider_}, {"cooldown", CooldownLeft()}};
}

bool ADControlDummy::ADShow(const std::function<void()>& adCompleteAction) {
  CheckNetwork();  // the platform's answer now, not the last look
  if (!reachable_) return false;
  if (int left = CooldownLeft(); left > 0) {
    VxToastMessage::ShowMessage(TextUnit::GetText(StringFileName::defaults, "adCooling", {NumberFormat::getSecStringTimerType(left)}));
    AudioSourcePool::AudioPlay(SfxEffect::deny);
    return false;
  }
  // Stamped before the action runs, so an ADShow called from inside it already meets the cooldown.
  if (!provider_) {
    if (VxInt* last = LastReward()) last->val(GameTimer::TimeStamp());
  }
  if (adCompleteAction) adCompleteAction();
  Refresh();
  return true;
}

void ADControlDummy::CheckNetwork() {
  reachable_ = engine::Platform::Get().NetworkReachable();
  Refresh();
}

void ADControlDummy::Refresh() {
  bool available = reachable_ && CooldownLeft() == 0;
  if (available == available_) return;
  // Set before raising, so a listener that reads the flag gets the new answer.
  available_ = available;
  availabilityChangeEvent.Raise(available);
}

void ADControlDummy::Start() {
  CheckNetwork();
  StartRoutine(Watch());
}

void ADControlDummy::Update() { Refresh(); }  // a wait ends with the game clock's tick

engine::Routine ADControlDummy::Watch() {
  for (;;) {
    co_await engine::WaitForRealSeconds(1);
    CheckNetwork();
  }
}
