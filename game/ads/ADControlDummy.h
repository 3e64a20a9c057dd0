#pragma once
// The gate of every reward offered for watching an advert. No advert is shown: the gate only
// asks that the device be online, and then grants the reward at once, on the caller's stack.
// It also looks at the reachability once a second (real time), so that advert buttons can
// look disabled while the device is offline; a tap still goes through the gate either way.
//
// Without an advert provider (setting Ads.provider "none": the desktop and browser builds) a
// reward costs the player nothing, so the gate grants at most one per Ads.minInterval seconds
// of the game clock, all offers together. The time of the last grant is kept in the save store
// so that a restart does not end the wait. A tap while cooling gets a toast saying when the
// next one is ready and the refusal sound; the buttons look disabled meanwhile.
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "values/VxInt.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

class ADControlDummy : public engine::Behaviour, public engine::Current<ADControlDummy> {
 public:
  static constexpr const char* category = "ad";
  // The longest wait a setting may ask for (one day).
  static constexpr int kMaxInterval = 24 * 3600;

  ADControlDummy();

  // Online and not cooling: runs the action (if any) and returns true. Otherwise does nothing
  // and returns false; a refusal for cooling also tells the player when to come back.
  bool ADShow(const std::function<void()>& adCompleteAction);

  // The reachability as last looked at; true until the first look.
  bool networkReachable() const { return reachable_; }
  // Raised with AdAvailable() whenever it changes (reachability, or a wait beginning or ending).
  engine::Event<bool> availabilityChangeEvent;
  // Looks at the reachability now (also done once a second).
  void CheckNetwork();

  // Whether a real advert provider stands behind the gate (setting Ads.provider other than
  // "none"). Only without one are rewards spaced out and buttons say what they give.
  static bool HasProvider();
  // The spacing of rewards without a provider, in seconds (setting Ads.minInterval).
  static int MinInterval();
  // Seconds until the next reward can be had; 0 when it can be had now.
  int CooldownLeft() const;
  // The string-table key of an advert button's caption: "Watch Video" only with a provider.
  static const char* ButtonKey() { return HasProvider() ? "adShow" : "adFree"; }
  // The advert buttons' icon: a video screen only where a video is shown, else a gift box.
  static const char* IconSprite() { return HasProvider() ? "art/icon_ad.svg" : "art/box_white.svg"; }
  // A text that tells of a video, or its version without one ("…Free" key).
  static std::string ExplainKey(const std::string& key) { return HasProvider() ? key : key + "Free"; }

  // Whether advert buttons should look enabled: online and not cooling, or true without a gate.
  static bool AdAvailable() { return !current || current->available_; }

  void Start() override;
  void Update() override;
  nlohmann::json StateJson() const;

 private:
  engine::Routine Watch();
  void Refresh();
  // The stored time of the last grant, once the save store is loaded.
  VxInt* LastReward() const;
  const bool provider_;
  const int interval_;
  bool reachable_ = true;
  bool available_ = true;
  mutable std::optional<VxInt> lastReward_;
};
