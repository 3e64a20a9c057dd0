#pragma once
// One quick-buy button: the drill's picture and gold price, or the advert icon and "Free
// Drill" while it carries the free-drill offer. It looks disabled while the gold does not
// reach its price (or, for the offer, while the device is offline), but a tap always goes
// through the purchase checks.
#include "balance/DrillStatic.h"
#include "engine/core/Event.h"
#include "engine/core/Tween.h"
#include "engine/scene/Widgets.h"
#include "values/BigInt.h"
#include "values/SecureInt.h"

#include <any>

#include <optional>
#include <string>

class VxLabel;
class VxSecureInt;

class DrillBuyBtn : public engine::Button {
 public:
  static constexpr engine::Color transparent{1, 1, 1, 0.7f};

  DrillBuyBtn(std::string name, engine::Vec2 size);

  engine::Image* DrillImage = nullptr;
  VxLabel* GoldAmountLabel = nullptr;
  VxLabel* LevelLabel = nullptr;  // the level number on the picture's badge
  BigInt price;
  DrillStatic _data, s_data;
  VxSecureInt* p_count = nullptr;
  engine::Node* adIcon = nullptr;
  engine::Node* freeText = nullptr;
  engine::Image* GoldImage = nullptr;
  engine::Image* PillImage = nullptr;  // the price pill, dimmed with the rest
  engine::Image* BackImage = this;
  bool isFree = false;
  bool isDisable = false;
  bool eventAdded = false;

  int _drillLv() const { return __drillLv ? __drillLv->val() : 0; }
  void SetData(const DrillStatic& data);
  void SetFree(bool free);
  void BuyBtnClicked();
  // The price again from the count and the discount as they are now.
  void RefreshPrice();

 private:
  void addEvent();
  void GoldCheckEvent(const BigInt& gold);
  void PurchaseCountCheckEvent(int val, int drillLv);
  void setDisable(bool ok);
  // A purchase the purse cannot pay: a short shake and the refusal sound.
  void Refuse();
  engine::Tween refuse_;
  engine::Vec2 drillRest_;
  void Refresh();
  std::optional<SecureInt> __drillLv;
  engine::Subscriptions events_;
};
