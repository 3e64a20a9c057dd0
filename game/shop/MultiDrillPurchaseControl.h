#pragma once
// The multi-drill offer: after a run of gold purchases, several drills of the level just
// bought for one advert. The offer counts as made when the panel opens; closing it any other
// way grants nothing.
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "ui/UIPanelBack.h"

#include <nlohmann/json.hpp>

namespace engine {
class Image;
}
class VxLabel;

class MultiDrillPurchaseControl : public UIPanelBack, public engine::Current<MultiDrillPurchaseControl> {
 public:
  MultiDrillPurchaseControl();

  engine::Image* DrillImage = nullptr;
  VxLabel* DrillCountLabel = nullptr;
  // The advert button's images: they look disabled while the device is offline.
  std::vector<engine::Image*> AdImages;
  int extraCount = 0;
  int drillLv = 0;

  void Show(int _drillLv, int count);
  void AdShowBtnClicked();

  void Start() override;

  nlohmann::json StateJson() const;

 private:
  void SetAdLook(bool online);
  engine::Subscription online_;
};
