#pragma once
// The UFO's reward panel, for an advert or 3 fairystone: sixty seconds of five-fold earnings,
// or four boxed drills of the highest drill's upper box level. While five-fold earnings run,
// the panel offers only the drills, so five-fold earnings never overlap. This panel owns the
// five-fold state the earning reads, its countdown label and pulse, and the gold effect.
//
// Five-fold earnings are paid for, so they end at a saved second of the game clock, as double
// speed does: a restart resumes what is left (and they run down while the game is closed).
#include "balance/FormulaData.h"
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "engine/core/Tween.h"
#include "ui/UIPanelBack.h"
#include "values/SecureInt.h"
#include "values/VxSecureInt.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Image;
}
class UFOControl;
class VxLabel;

class UFORewardControl : public UIPanelBack, public engine::Current<UFORewardControl> {
 public:
  enum class RewardType { fiveTimes = 0, fourDrills = 1 };
  static constexpr int kRewardTypes = 2;
  static constexpr int kFiveTimesSeconds = FormulaData::FiveTimesSeconds;
  static constexpr int kDrillCount = 4;
  static constexpr int kFairystonePrice = 3;

  static constexpr std::string_view category = "fiveTimes";

  UFORewardControl();

  // "fiveTimesendTime": the game-clock second at which five-fold earnings end; 0 none yet.
  std::optional<VxSecureInt> FiveTimesEndTime;
  RewardType _reward = RewardType::fiveTimes;
  int fiveTimeLeftSec = 0;
  engine::Image* RewardImage = nullptr;
  std::string fiveTimesValue;  // the picture of the five-fold reward
  VxLabel* TitleLabel = nullptr;
  VxLabel* UnderImageText = nullptr;
  UFOControl* Ufo = nullptr;
  VxLabel* FiveTimeLeftSecLabel = nullptr;  // on the main screen while five-fold earnings run
  engine::Node* FiveTimeLabelObject = nullptr;  // the label's object, shown with it
  engine::Node* FiveTimeTransform = nullptr;    // pulses every second
  engine::Node* GoldGetEffect = nullptr;
  engine::Sequence FiveTimeSeq;
  // The advert button's images: they look disabled while the device is offline.
  std::vector<engine::Image*> AdImages;

  bool nowFiveTimes() const;
  // Reads the saved end and, when it lies ahead, runs five-fold earnings for what is left.
  void MakeData();
  void Show();
  void AdShowBtnClicked();
  void FairystoneBtnClicked();

  void Start() override;
  nlohmann::json StateJson() const;

 private:
  SecureInt& holder() const;
  void hideEvent();
  void RewardBtnAction();
  VxSecureInt& endTime();
  // Seconds to the saved end on the game clock, 0 once it has passed.
  int LeftSeconds();
  // Five-fold earnings on, with their effect, seconds and countdown, until the saved end.
  void RunFiveTimes();
  engine::Routine CountDown();
  void SetAdLook(bool online);
  // "ufofivetimes": 1 while five-fold earnings run; made on first read.
  mutable std::optional<SecureInt> _nowFiveTimes;
  engine::Scheduler::Id countDown_ = 0;
  engine::Subscription reachability_;
};
