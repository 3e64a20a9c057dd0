#pragma once
// The offline reward and its panel. The server time stamp is recorded (its low 32 bits) when
// the application is paused or quits; once per launch and resume, when the server time, the
// upgrade cap and the started game are all there, the absence is measured against it and a
// player of level 3 or more away longer than a minute is offered, for every second away up to
// the cap, a quarter of the gold the working drills earn a second (the display's figure): half
// a second of their table earnings scaled by the stage, where a tick pays twice that. The
// reward is taken plainly (the collect button, the back key), or tripled for an advert or for
// 3 fairystone.
//
// The absence is the difference of the two low-32-bit stamps taken modulo 2^32, so it stays
// right across 2038-01-19 (for absences under 68 years) without a wider stored value.
//
// Only a server time is trusted: a launch that never got one leaves the stored time of the
// last launch that did, so the next reward measures from there. An offer is never lost: a
// pause with the panel open pays the plain reward ahead (a phone may end a paused game without
// a word), a quit pays it as the back key would, and the claim then pays only what is left.
#include "engine/core/Current.h"
#include "ui/UIPanelBack.h"
#include "values/SecureBigInt.h"
#include "values/VxInt.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Image;
}
class VxLabel;

class RestTimeReward : public UIPanelBack, public engine::Current<RestTimeReward> {
 public:
  static constexpr std::string_view category = "restTime";
  static constexpr int kFairystonePrice = 3;
  static constexpr int kClaimMultiply = 3;

  RestTimeReward();

  // "restTimepauseTime": 0 never recorded; −1 (older builds) left without a server time.
  std::optional<VxInt> GamePauseTime;
  SecureBigInt rewardValue{"reward"};
  bool adShow = false;
  bool pauseTimeSave = false;
  VxLabel* RewardOriginLabel = nullptr;
  // What the multiplied claim pays: three times the reward.
  VxLabel* RewardMultiplyLabel = nullptr;
  VxLabel* AwayLabel = nullptr;  // how long the player was away
  VxLabel* CapLabel = nullptr;   // shown when the cap cut the time
  // The advert button's images: they look disabled while the device is offline.
  std::vector<engine::Image*> AdImages;

  // The cap of the offline time in seconds (maxRestTime of the rest-time upgrade in effect),
  // or nothing while the upgrade tables are not loaded. Unset: row 0 of the rest-time table.
  std::function<std::optional<int>()> MaxRestTimeSource;

  void MakeData();
  void AdShowBtnClicked();
  void FairystoneBtnClicked();
  void CheckRestTime();

  void Start() override;
  void OnApplicationPause(bool pause) override;
  void OnApplicationQuit() override;
  nlohmann::json StateJson() const;

 private:
  // The figures and texts of the panel, from what the last offer found.
  void SetTexts();
  int64_t shownAway_ = -1;  // seconds away, −1 unknown
  int64_t shownCap_ = -1;   // the cap that cut the time, −1 none
  engine::Subscription language_;
  struct Check {
    int64_t away = -1;    // seconds away; −1 unknown (no server time when the game was left)
    int64_t counted = 0;  // what the reward counts, after the cap
    int cap = 0;
  };
  std::optional<int> Cap() const;
  // The low 32 bits of the server's now, or nothing while this launch has no server time.
  static std::optional<int32_t> Now32();
  // Stores the server's now as the time the player left, when this launch has one.
  void RecordLeaving();
  void StartWaiting();
  engine::Routine Waiting();
  void SendReward();
  // Pays what the open offer owes up to `due` in all, less what it paid already.
  void PayUpTo(const BigInt& due);
  void SetAdLook(bool online);

  int defaultCap_ = 0;
  bool made_ = false;
  std::optional<Check> last_;
  BigInt paid_{0};  // what the current offer has paid so far
  int offers_ = 0;
  engine::Scheduler::Id waiting_ = 0;
  engine::Subscription online_;
};
