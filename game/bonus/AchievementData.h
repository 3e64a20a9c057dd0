#pragma once
// The quests: obtain a number of drills of one level for fairystone. A drill counts when it is
// bought with gold (shop or quick-buy strip) or made by a merge; only the active quests count,
// at most one per level. Three are active (four once the highest drill has reached level 21);
// claiming one brings in the first unclaimed quest above the highest active level.
#include "bonus/AchievementDataObject.h"
#include "engine/core/Current.h"
#include "engine/core/Event.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

class AchievementData : public engine::Current<AchievementData> {
 public:
  static constexpr std::string_view category = "achievement";
  static constexpr int kLimit = 3;
  static constexpr int kWideLimit = 4;
  static constexpr int kWideLimitDrillLv = 21;

  std::vector<AchievementDataObject> aDatas;
  std::vector<AchievementDataObject> currentProgress;

  // A quest became claimable (the badge listens).
  engine::Event<> claimableEvent;

  static std::string completeKey(int num) { return "com" + std::to_string(num); }
  static std::string quantityKey(int num) { return "quant" + std::to_string(num); }
  // How many quests may be active with the highest drill level m.
  static int Limit(int m) { return m >= kWideLimitDrillLv ? kWideLimit : kLimit; }

  // Second in the start-up order, before the drill inventory: the limit comes from the highest
  // drill level as the save holds it.
  void MakeData();
  void AddDataValue(int lv, int count);
  // Marks the quest claimed and replaces it in the active list. False when it cannot be
  // claimed (unfinished, already claimed, or not active).
  bool CompleteAchievement(const AchievementDataObject& dataObject);
  void SortDataList();
  // A new highest drill level: at level 21 the list widens to four quests at once.
  void MaxDrillLvChanged(int m);

  bool AnyClaimable() const;
  nlohmann::json StateJson() const;

 private:
  void BuildActiveList(int limit);
  // The first unclaimed quest above level `above`, or null.
  const AchievementDataObject* NextAbove(int above) const;
  int HighestActiveLv() const;
  bool made_ = false;
};
