#pragma once
// A cell's merge effect: two copies of the old drill jump apart and crash together, the board's
// burst and experience orb show, and the new drill pops up from nothing (0.8 s in all). It
// only shows what happened; the merge itself is done before it starts.
#include "engine/core/Tween.h"
#include "engine/scene/Node.h"

#include <nlohmann/json.hpp>

namespace engine {
class Image;
}
class VxLabel;

class MergeCellEffect : public engine::Node {
 public:
  static constexpr double kLength = 0.8;

  MergeCellEffect();

  engine::Image* beforeImg1 = nullptr;
  engine::Image* beforeImg2 = nullptr;
  engine::Node* before1 = nullptr;
  engine::Node* before2 = nullptr;
  engine::Image* _mergeObject = nullptr;
  engine::Vec2 originPos1, originPos2;
  bool originPosSet = false;
  engine::Sequence animSequence;

  // lv: the new level; mergeObject: the merged piece's drill image, hidden until it pops up;
  // badge: the piece's level label, which shows the old level until the new drill grows.
  void ShowEffect(int lv, engine::Image* mergeObject, VxLabel* badge = nullptr);
  bool playing() const { return animSequence.IsActive(); }
  nlohmann::json StateJson() const;

 private:
  void animCallback();
  void ShowNewLevel();
  VxLabel* badge_ = nullptr;
  int lv_ = 0;
};
