#pragma once
// Reading the shop's part of the state, and opening and closing the shop panel as a player does.
#include "support/GameSteps.h"

#include <gtest/gtest.h>

#include <vector>

namespace testing_support {

inline std::vector<int> StripLevels(const nlohmann::json& s) {
  std::vector<int> out;
  for (const auto& b : s["quickBuy"]["buttons"]) out.push_back(b["level"]);
  return out;
}

// Copies, so that a missing one reads as empty fields instead of stopping the run.
inline nlohmann::json StripButton(const nlohmann::json& s, int lv) {
  for (const auto& b : s["quickBuy"]["buttons"]) {
    if (b["level"] == lv) return b;
  }
  ADD_FAILURE() << "no quick-buy button of level " << lv;
  return nlohmann::json::object();
}

inline nlohmann::json ShopCell(const nlohmann::json& s, int lv) {
  for (const auto& c : s["shopPanel"]["cells"]) {
    if (c["level"] == lv) return c;
  }
  ADD_FAILURE() << "no shop cell of level " << lv << " on screen";
  return nlohmann::json::object();
}

// Gold purchases of level lv so far.
inline int PurchaseCount(const nlohmann::json& s, int lv) { return s["shop"]["purchaseCounts"][static_cast<size_t>(lv - 1)]; }

inline void OpenShop(GameSteps& g) {
  g.Do("tap bottombar/shop");
  g.Do("advance 0.6");  // the list fills 0.3 s after the panel opens
  ASSERT_TRUE(g.State()["shopPanel"]["open"]);
}

inline void CloseShop(GameSteps& g) {
  g.Do("tap shopPanel/box/close");
  g.Do("advance 0.5");
  ASSERT_FALSE(g.State()["shopPanel"]["open"]);
}

}  // namespace testing_support
