#pragma once
// One upgrade in the upgrade view: its icon, the description with the current level, and the
// buy button with the price of the next step (or the maximum-level text at level 10). The
// button is tinted white while the gold covers the price and grey otherwise; a tap it cannot
// pay shakes it, sounds the refusal and toasts the gold missing, as the quick buy answers.
#include "balance/DrillPriceObject.h"
#include "balance/RestTimeObject.h"
#include "engine/core/Event.h"
#include "engine/core/Tween.h"
#include "engine/scene/Node.h"
#include "values/BigInt.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {
class Image;
}
class VxLabel;

class OtherUICell : public engine::Node {
 public:
  static constexpr engine::Color kGrey{0.55f, 0.55f, 0.55f, 1};

  explicit OtherUICell(std::string name = "upgrade");

  engine::Image* IconImage = nullptr;
  VxLabel* ExplainLabel = nullptr;
  VxLabel* BuyBtnLabel = nullptr;
  // True: the discount upgrade; false: the rest-time upgrade.
  bool isSaleLv = false;
  DrillPriceObject _drillPriceObject;
  RestTimeObject _restTimeObject;
  BigInt LvUpPrice;
  engine::Image* BtnImage = nullptr;
  // The coin beside the price, hidden at the last level.
  engine::Node* PriceCoin = nullptr;
  bool eventAdded = false;
  bool isMaxLv = false;

  void SetData();
  void UpgradeBtnClicked();

  bool grey() const;
  nlohmann::json StateJson() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  int level() const;
  void addEvent();
  void GoldChange(const BigInt& gold);
  void Tint(bool white);
  // A tap the purse cannot pay: shake, refusal sound and the gold missing.
  void Refuse(const BigInt& missing);
  engine::Subscription gold_;
  engine::Tween refuse_;
  engine::Vec2 btnRest_;
};
