#pragma once
// One reward slot of the level-up panel: the reward's picture (or the extra-drill marker) and
// its amount. It pops in with an elastic scale and then shows its sparkle.
#include "engine/core/Tween.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {
class Image;
}
class VxLabel;

class LvUpEffectObject : public engine::Node {
 public:
  explicit LvUpEffectObject(std::string name);

  engine::Image* RewardItemImage = nullptr;
  VxLabel* RewardCount = nullptr;
  engine::Node* EffectObject = nullptr;
  engine::Node* AddedDrillCountObject = nullptr;
  engine::Node* _transform = this;

  // kind is LvUpEffectUIControl::Reward as a number (Drill = 0 shows the extra-drill marker).
  void Show(const std::string& text, const std::string& sprite, int kind);

 private:
  engine::Tween pop_;
};
