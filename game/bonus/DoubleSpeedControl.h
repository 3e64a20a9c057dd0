#pragma once
// Double speed: the working drills earn every half second instead of every second. Each grant
// (an advert or 3 fairystone) adds 150 s; grants stack while at most 12 × 150 s remain. The
// bonus ends at a second of the game clock that is saved, so it runs down while the game is
// closed. This is also the bonus's panel and the countdown on its bottom-bar button.
#include "balance/FormulaData.h"
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "ui/UIPanelBack.h"
#include "values/VxSecureInt.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class Image;
}
class VxLabel;

class DoubleSpeedControl : public UIPanelBack, public engine::Current<DoubleSpeedControl> {
 public:
  static constexpr std::string_view category = "doubleSpeed";
  static constexpr int kFairystonePrice = 3;
  // A grant is accepted only while at most this many seconds are left.
  static constexpr int kMaxLeftForGrant = FormulaData::DoubleSpeedMaxLeftForGrant;

  DoubleSpeedControl();

  std::optional<VxSecureInt> DoubleSpeedEndTime;  // "doubleSpeedendTime"
  VxLabel* LeftTimeLabel = nullptr;               // on the panel
  VxLabel* LeftTimeBtnLabel = nullptr;            // under the bottom-bar button
  // Shown on the button while the bonus runs.
  engine::Node* ActiveMark = nullptr;
  // The buttons' images: both look disabled while no more time can be added, the advert
  // button also while the device is offline.
  std::vector<engine::Image*> AdImages;
  std::vector<engine::Image*> FairystoneImages;
  bool nowCountDown = false;

  bool nowDouble() const { return _nowDouble; }
  // Remaining seconds; reading it moves an end time in the past up to now.
  int LeftTime();
  bool canSpeedAdd() { return LeftTime() <= kMaxLeftForGrant; }

  void MakeData();
  void Show();
  void AdShowBtnClicked();
  void FairystoneUseBtnClicked();
  void SetSpeedDouble();
  void StartCountDown();

  void Start() override;
  nlohmann::json StateJson() const;

 private:
  void SetNowDouble(bool value);
  engine::Routine CountDown();
  void ShowLeftTime();
  // The button's caption instead of a countdown: the bonus is off.
  void ShowButtonCaption();
  void RefreshLook();
  bool _nowDouble = false;
  bool online_ = true;
  engine::Subscription reachability_;
};
