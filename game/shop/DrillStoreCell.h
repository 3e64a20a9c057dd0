#pragma once
// One drill level in the shop list: picture, name, the gold it pays a second at work in the
// current stage, the discount where the next purchase has one, and one buy button
// whose kind follows the highest drill reached — gold below, fairystone for the two levels
// above the gold range, the advert for the free-drill offer, a lock for the two highest
// levels, and a black silhouette with "?????" for levels not yet reached.
#include "balance/DrillStatic.h"
#include "engine/core/Event.h"
#include "engine/core/Tween.h"
#include "engine/scene/Node.h"
#include "values/BigInt.h"
#include "values/SecureInt.h"

#include <array>
#include <optional>
#include <vector>

namespace engine {
class Image;
}
class VxLabel;
class VxSecureInt;

class DrillStoreCell : public engine::Node {
 public:
  enum class Stat { gold = 0, fairystone = 1, notPurchase = 2, adFree = 3, notPurchaseMax = 4 };
  static constexpr engine::Color transparent{1, 1, 1, 0.7f};

  DrillStoreCell();

  engine::Image* DrillImage = nullptr;
  VxLabel* DrillNameLabel = nullptr;
  VxLabel* DrillEarnLabel = nullptr;
  VxLabel* LevelLabel = nullptr;  // the level number on the picture's badge
  // By kind: gold button, fairystone button, cannot-buy marker, advert button.
  std::array<engine::Node*, 4> BtnObjects{};
  Stat currentStat = Stat::notPurchase;
  VxLabel* GoldAmountLabel = nullptr;
  VxLabel* FairystoneAmountLabel = nullptr;
  DrillStatic _data, s_data;
  VxSecureInt* p_count = nullptr;
  engine::Node* SaleObject = nullptr;
  VxLabel* SaleLabel = nullptr;
  engine::Image* GoldBtnImage = nullptr;
  engine::Image* GoldImage = nullptr;
  engine::Image* FairystoneBtnImage = nullptr;
  engine::Image* FairystoneImg = nullptr;
  // The advert button's pieces: they look disabled while the device is offline.
  std::vector<engine::Image*> AdImages;
  BigInt price;
  int fairystoneAmount = 0;
  bool disable = false;
  bool disableF = false;
  bool eventAdded = false;

  int _drillLv() const { return __drillLv ? __drillLv->val() : 0; }
  void SetData(const DrillStatic& data);
  void PurchaseBtnClicked();
  // The buy button on show (its kind's), or null.
  const engine::Node* ShownButton() const;

  // Static: the kind of a level's cell for the highest level m and the free-drill offer.
  static Stat KindFor(int L, int m, int freeDrillLv);
  static const char* KindName(Stat s);

 private:
  void addEvent();
  void checkGoldEvent(const BigInt& gold);
  void CheckFairystone(int count);
  void setDisable(bool ok);
  void setDisableF(bool ok);
  void SetAdLook(bool online);
  void ShowEarning();
  void ShowSale();
  // A purchase the purse cannot pay: the button shakes and the refusal sounds.
  void Refuse(engine::Node* button);
  engine::Tween refuse_;
  engine::Node* refuseTarget_ = nullptr;
  engine::Vec2 refuseRest_;
  void Tint(engine::Image* image, bool disabled);
  void Tint(VxLabel* label, bool disabled);
  std::optional<SecureInt> __drillLv;
  engine::Subscriptions events_;
};
