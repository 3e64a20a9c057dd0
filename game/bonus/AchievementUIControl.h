#pragma once
// The achievement panel: the active quests in a recycling list, claimable ones first, and the
// badge on the main screen's achievement button that shows while a quest can be claimed.
// A claim answers with a chime and a token of its fairystone rising from the button; the
// fairystone burst of the earning effects joins through GemEffectShow.
#include "engine/core/Current.h"
#include "engine/scene/ScrollView.h"
#include "ui/UIPanelBack.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

class AchievementUICell;
class VxLabel;

class AchievementUIControl : public UIPanelBack, public engine::RecyclingList::DataSource, public engine::Current<AchievementUIControl> {
 public:
  static constexpr float kCellSize = 100;
  static constexpr double kLoadDelay = 0.3;

  AchievementUIControl();

  engine::RecyclingList* scrollView = nullptr;
  engine::Node* Badge = nullptr;
  // Makes a new cell view for the list to recycle (the cell template).
  std::function<std::unique_ptr<AchievementUICell>()> cellTemplate;
  // Shown instead of the list once every quest is claimed.
  engine::Node* EmptyLabel = nullptr;
  // The claim's token: a gem and "+N" that rise from the claim button and fade.
  engine::Node* ClaimToken = nullptr;
  VxLabel* ClaimTokenLabel = nullptr;
  // The fairystone burst for the fairystone a claim pays (set by the scene once it exists).
  std::function<void(int count)> GemEffectShow;

  void Show();
  void LoadData();
  void CheckBadge();
  // A claim went through: its sound, its token and the fairystone burst.
  void ClaimAnswer(engine::Vec2 from, int fairystone);

  int NumberOfCells(engine::RecyclingList& list) override;
  float CellSize(engine::RecyclingList& list, int index) override;
  engine::Node* CellView(engine::RecyclingList& list, int index) override;

  void Awake() override;

  nlohmann::json StateJson() const;

 private:
  engine::Scheduler::Id loadCall_ = 0;
  engine::Subscription language_;
};
