#pragma once
// The gate of every reward offered for watching an advert. No advert is shown: the gate only
// asks that the device be online, and then grants the reward at once, on the caller's stack.
// It also looks at the reachability once a second (real time), so that advert buttons can
// look disabled while the device is offline; a tap still goes through the gate either way.
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"

#include <nlohmann/json.hpp>

#include <functional>

class ADControlDummy : public engine::Behaviour, public engine::Current<ADControlDummy> {
 public:
  ADControlDummy();

  // Runs the action (if any) and returns true when the network is reachable; otherwise does
  // nothing and returns false.
  bool ADShow(const std::function<void()>& adCompleteAction);

  // The reachability as last looked at; true until the first look.
  bool networkReachable() const { return reachable_; }
  // Raised with the new reachability whenever it changes.
  engine::Event<bool> reachabilityChangeEvent;
  // Looks at the reachability now (also done once a second).
  void CheckNetwork();

  // Whether advert buttons should look enabled: the gate's last look, or true without a gate.
  static bool AdAvailable() { return !current || current->reachable_; }

  void Start() override;
  nlohmann::json StateJson() const;

 private:
  engine::Routine Watch();
  bool reachable_ = true;
};
