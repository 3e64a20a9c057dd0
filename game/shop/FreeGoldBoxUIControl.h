#pragma once
// The gold-box panel: opening a gold box on the board offers, for an advert, 1,200 times the
// table earnings of every drill on the board (boxed or not, working or not). Closing the panel
// any other way grants nothing; the box was used up when it was opened.
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "ui/UIPanelBack.h"
#include "values/BigInt.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace engine {
class Image;
}
class VxLabel;

class FreeGoldBoxUIControl : public UIPanelBack, public engine::Current<FreeGoldBoxUIControl> {
 public:
  static constexpr int kGoldFactor = 1200;

  FreeGoldBoxUIControl();

  BigInt goldAmount;
  VxLabel* GoldLabel = nullptr;
  VxLabel* TitleLabel = nullptr;
  // The advert button's images: they look disabled while the device is offline.
  std::vector<engine::Image*> AdImages;

  // The table earnings of the drills on the board, times 1,200.
  static BigInt BoardGold();
  void Show();
  void AdBtnClicked();

  void Start() override;
  nlohmann::json StateJson() const;

  // The panel closed, paid or not: the opened gold box is used up now (the board hears it, so
  // that a box whose panel a restart interrupted comes back instead).
  engine::Event<> answeredEvent;

 protected:
  void OnHidden() override { answeredEvent.Raise(); }

 private:
  void SetAdLook(bool online);
  engine::Subscription reachability_;
};
