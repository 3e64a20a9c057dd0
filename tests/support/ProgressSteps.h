#pragma once
// The upgrade view and the achievement panel as a player uses them, and small tables that
// make their edge cases quick to reach.
#include "support/ShopSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

// A discount table of 11 rows with these percentages (levels 0 … 10), every step costing
// `price` gold.
inline nlohmann::json DiscountTable(const std::vector<int>& percents, const std::string& price = "100") {
  nlohmann::json rows = nlohmann::json::array();
  for (size_t k = 0; k < 11; ++k) rows.push_back({{"lv", k}, {"salePercent", percents.at(k)}, {"lvUpPrice", price}});
  return rows;
}

// The rest-time table as shipped with every step costing `price` gold.
inline nlohmann::json CheapRestTimeTable(const std::string& price = "100") {
  nlohmann::json rows = SourceTable("increaseRestTimeEarn");
  for (auto& r : rows) r["lvUpPrice"] = price;
  return rows;
}

// Quests of (needLv, needQuantity), each paying `reward` fairystone.
inline nlohmann::json QuestTable(const std::vector<std::pair<int, int>>& quests, int reward = 5) {
  nlohmann::json rows = nlohmann::json::array();
  for (size_t i = 0; i < quests.size(); ++i) {
    rows.push_back({{"num", i}, {"needLv", quests[i].first}, {"needQuantity", quests[i].second}, {"rewardQuantity", reward}});
  }
  return rows;
}

inline void OpenUpgrades(GameSteps& g) {
  g.Do("tap bottombar/upgrade");
  g.Do("advance 0.3");
  ASSERT_TRUE(g.State()["upgradePanel"]["open"]);
}

inline void CloseUpgrades(GameSteps& g) {
  g.Do("tap upgradePanel/box/close");
  g.Do("advance 0.3");
  ASSERT_FALSE(g.State()["upgradePanel"]["open"]);
}

// Taps the buy button of the discount ("sale") or rest-time ("restTime") cell n times.
inline void TapUpgrade(GameSteps& g, const std::string& cell, int n = 1) {
  for (int i = 0; i < n; ++i) g.Do("tap upgradePanel/box/" + cell + "/buy");
}

inline void OpenQuests(GameSteps& g) {
  g.Do("tap bottombar/achievement");
  g.Do("advance 0.6");  // the list fills 0.3 s after the panel opens
  ASSERT_TRUE(g.State()["achievementPanel"]["open"]);
}

inline void CloseQuests(GameSteps& g) {
  g.Do("tap achievementPanel/box/close");
  g.Do("advance 0.3");
  ASSERT_FALSE(g.State()["achievementPanel"]["open"]);
}

// The active quests as (num, quantity) in list order.
inline std::vector<std::pair<int, int>> ActiveQuests(const nlohmann::json& s) {
  std::vector<std::pair<int, int>> out;
  for (const auto& q : s["achievements"]["active"]) out.emplace_back(q["num"], q["quantity"]);
  return out;
}
inline std::vector<int> ActiveNums(const nlohmann::json& s) {
  std::vector<int> out;
  for (const auto& q : s["achievements"]["active"]) out.push_back(q["num"]);
  return out;
}
// Quest numbers of the panel's cells, top to bottom.
inline std::vector<int> CellNums(const nlohmann::json& s) {
  std::vector<int> out;
  for (const auto& c : s["achievementPanel"]["cells"]) out.push_back(c["num"]);
  return out;
}

}  // namespace testing_support
