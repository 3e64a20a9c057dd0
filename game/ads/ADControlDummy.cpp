/*
 * Keeps one flag, the last reachability seen, and sends both the timed poll and the advert gate
 * through CheckNetwork, so listeners hear of a change from whichever of the two notices it first.
 */
#include "ads/ADControlDummy.h"

#include "engine/platform/Platform.h"

ADControlDummy::ADControlDummy() : engine::Behaviour("ADControlDummy") {}

nlohmann::json ADControlDummy::StateJson() const { return {{"reachable", reachable_}}; }

bool ADControlDummy::ADShow(const std::function<void()>& adCompleteAction) {
  CheckNetwork();  // the platform's answer now, not the last look
  if (!reachable_) return false;
  if (adCompleteAction) adCompleteAction();
  return true;
}

void ADControlDummy::CheckNetwork() {
  bool online = engine::Platform::Get().NetworkReachable();
  // The flag starts true, so a first look that finds the network up raises nothing.
  if (online == reachable_) return;
  reachable_ = online;
  reachabilityChangeEvent.Raise(online);
}

void ADControlDummy::Start() {
  CheckNetwork();
  StartRoutine(Watch());
}

engine::Routine ADControlDummy::Watch() {
  for (;;) {
    co_await engine::WaitForRealSeconds(1);
    CheckNetwork();
  }
}
