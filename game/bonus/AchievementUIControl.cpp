/*
 * Fills the achievement panel from the active quests and answers a claim with sound and a moving
 * token. Show opens the panel and schedules LoadData, which sorts the quests and then reloads the
 * list; the list calls back into NumberOfCells and CellView. Cells are matched to quests by index
 * into currentProgress, so the list has to be reloaded after that vector changes.
 */
#include "bonus/AchievementUIControl.h"

#include "bonus/AchievementData.h"
#include "bonus/AchievementUICell.h"
#include "engine/scene/Tweens.h"
#include "media/AudioSourcePool.h"
#include "text/Localize.h"
#include "ui/ListCell.h"
#include "ui/VxLabel.h"

AchievementUIControl::AchievementUIControl() : UIPanelBack("achievementPanel") {
  // The cells' titles are composed from the tables: a new language composes them again.
  language_ = Localize::LocalChangeEvent.Subscribe([this] {
    // A closed panel can be skipped, because Show leads to a reload anyway.
    if (NowThisPanelShow && scrollView) scrollView->ReloadData();
  });
}

void AchievementUIControl::Awake() {
  if (scrollView) scrollView->SetDataSource(this);
  if (Badge) Badge->SetActive(false);
  if (ClaimToken) ClaimToken->SetActive(false);
}

void AchievementUIControl::Show() {
  ShowUIDrillDown();
  // Opening again within the 0.3 s drops the pending load, so the wait restarts and the list loads
  // once. The callback clears the id first, so a finished call is not cancelled later.
  if (loadCall_) CancelInvoke(loadCall_);
  loadCall_ = Invoke(kLoadDelay, [this] {
    loadCall_ = 0;
    LoadData();
  });
}

void AchievementUIControl::LoadData() {
  // Sorting comes before the reload, as the cells read their quests by position.
  if (AchievementData* data = AchievementData::current) data->SortDataList();
  if (scrollView) scrollView->ReloadData();
  if (EmptyLabel) EmptyLabel->SetActive(!AchievementData::current || AchievementData::current->currentProgress.empty());
}

void AchievementUIControl::CheckBadge() {
  if (!Badge) return;
  Badge->SetActive(false);
  if (AchievementData::current && AchievementData::current->AnyClaimable()) Badge->SetActive(true);
}

void AchievementUIControl::ClaimAnswer(engine::Vec2 from, int fairystone) {
  AudioSourcePool::AudioPlay(SfxEffect::claim);
  if (ClaimToken) {
    // A second claim may come while the token is still moving. Its old tweens are stopped before
    // place, scale and alpha are reset, or they would go on changing the new run.
    ClaimToken->KillTweens();
    ClaimToken->SetWorldPosition(from);
    ClaimToken->localScale = {0.4f, 0.4f};
    ClaimToken->alpha = 1;
    ClaimToken->SetActive(true);
    if (ClaimTokenLabel) ClaimTokenLabel->SetText("+" + std::to_string(fairystone));
    engine::Node* token = ClaimToken;
    engine::tweens::Scale(token, 1.f, 0.25).SetEase(engine::Ease::OutBack);
    // The goal is worked out after the token was moved to `from`, so it travels 90 units from
    // there. The fade waits 0.5 s and lasts 0.3 s, ending together with this 0.8 s move.
    engine::tweens::LocalMoveY(token, token->localPosition.y - 90, 0.8).SetEase(engine::Ease::OutCubic);
    engine::tweens::FadeGroup(token, 0.f, 0.3).SetDelay(0.5).OnComplete([token] { token->SetActive(false); });
  }
  if (GemEffectShow) GemEffectShow(fairystone);
}

int AchievementUIControl::NumberOfCells(engine::RecyclingList&) {
  return AchievementData::current ? static_cast<int>(AchievementData::current->currentProgress.size()) : 0;
}

float AchievementUIControl::CellSize(engine::RecyclingList&, int) { return kCellSize; }

engine::Node* AchievementUIControl::CellView(engine::RecyclingList& list, int index) {
  auto* cell = TakeListCell(list, index, cellTemplate);
  // NumberOfCells reports 0 without quest data, so a cell is expected only when `current` exists.
  if (cell) cell->SetData(AchievementData::current->currentProgress[static_cast<size_t>(index)]);
  return cell;
}

nlohmann::json AchievementUIControl::StateJson() const {
  nlohmann::json cells = nlohmann::json::array();
  if (scrollView) {
    for (auto [index, node] : scrollView->VisibleCells()) cells.push_back(static_cast<AchievementUICell*>(node)->StateJson());
  }
  return {{"open", NowThisPanelShow},
          {"badge", Badge && Badge->activeSelf()},
          {"empty", EmptyLabel && EmptyLabel->activeSelf()},
          {"cells", cells}};
}
