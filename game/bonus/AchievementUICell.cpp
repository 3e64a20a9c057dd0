/*
 * Fills one row of the quest panel from a quest record and handles the tap that claims its reward.
 * SetData keeps a copy of the record and notes whether it was finished at that moment;
 * GetBtnClicked works from both, pays out through the currency holder and then has the panel
 * rebuild its rows.
 */
#include "bonus/AchievementUICell.h"

#include "bonus/AchievementData.h"
#include "bonus/AchievementUIControl.h"
#include "drills/CurrencyData.h"
#include "drills/DrillData.h"
#include "drills/DrillImageContainer.h"
#include "engine/scene/Widgets.h"
#include "media/AudioSourcePool.h"
#include "text/TextUnit.h"
#include "ui/VxLabel.h"

AchievementUICell::AchievementUICell() : engine::Node("cell") {}

void AchievementUICell::SetData(const AchievementDataObject& record) {
  dataObject = record;
  const int have = record.count();
  if (TitleLabel) {
    TitleLabel->SetText(TextUnit::GetText(StringFileName::defaults, "achievementCellTitle",
                                          {static_cast<long long>(record.needLv), static_cast<long long>(record.needQuantity)}));
  }
  if (ProgressBar) {
    ProgressBar->minValue = 0;
    ProgressBar->maxValue = static_cast<float>(record.needQuantity);
    ProgressBar->SetValue(static_cast<float>(have));
  }
  if (ProgressLabel) ProgressLabel->SetText(std::to_string(have) + "/" + std::to_string(record.needQuantity));
  if (RewardCountLabel) RewardCountLabel->SetText("x" + std::to_string(record.rewardQuantity));
  // A snapshot: it changes only when SetData runs again, so the list must be reloaded for new
  // progress to enable the claim.
  prepareComplete = have >= record.needQuantity;
  if (ClaimBtn) ClaimBtn->sprite = prepareComplete ? "art/button_green.svg" : "art/button_grey.svg";
  if (DrillImage) {
    DrillImage->sprite = DrillImageContainer::Image(record.needLv);
    const int m = DrillData::current ? DrillData::current->MaxLv() : 0;
    // Without drill data the highest level counts as 0, so a quest for any level above 0 is drawn
    // black.
    DrillImage->color = record.needLv > m ? engine::Color::Black() : engine::Color::White();
  }
}

void AchievementUICell::GetBtnClicked() {
  AchievementData* data = AchievementData::current;
  CurrencyData* purse = CurrencyData::current;
  // The purse is checked before the claim, so a quest is not marked claimed while there is nowhere
  // to pay the reward.
  if (!prepareComplete || !data || !purse || !purse->Fairystone) {
    AudioSourcePool::AudioPlay(SfxEffect::popup);
    return;
  }
  // Claimed once only: a second tap before the list is rebuilt finds the quest gone.
  const AchievementDataObject record = dataObject;
  if (!data->CompleteAchievement(record)) return;
  purse->Fairystone->AddValue(record.rewardQuantity);
  // Taken before LoadData, which may bind this cell to another quest or place; the local record
  // keeps the paid amount right for the same reason.
  const engine::Vec2 from = ClaimBtn ? ClaimBtn->WorldPosition() : WorldPosition();
  if (AchievementUIControl* panel = AchievementUIControl::current) {
    panel->LoadData();
    panel->CheckBadge();
    panel->ClaimAnswer(from, record.rewardQuantity);
  }
}

nlohmann::json AchievementUICell::StateJson() const {
  const engine::Node* claim = Find("claim");
  return {{"node", name()},
          {"button", claim ? claim->Path() : ""},
          {"num", dataObject.num},
          {"title", TitleLabel ? TitleLabel->GetText() : ""},
          {"progress", ProgressLabel ? ProgressLabel->GetText() : ""},
          {"reward", RewardCountLabel ? RewardCountLabel->GetText() : ""},
          {"claimable", prepareComplete}};
}
