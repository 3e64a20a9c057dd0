#pragma once
// The tutorial's pointing finger: a tap (the finger presses a point under a shrinking circle)
// or a drag that loops from one point to another, over a dimming mask. Its touch area sits
// where the finger taps and below the board, so a piece there still takes its own taps.
#include "engine/core/Current.h"
#include "engine/core/Tween.h"
#include "engine/scene/Behaviour.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {
class Image;
}
class SpriteAnimator;
class TouchableObject;

class FingerMoveControl : public engine::Behaviour, public engine::Current<FingerMoveControl> {
 public:
  // The circle's art is drawn at this scale; the lesson's sizes are scales of it.
  static constexpr float kCircleArtScale = 15;
  static constexpr float kCircleStartScale = 15;
  static constexpr double kCircleShrink = 0.7;
  // From the fingertip to the middle of the finger's picture: the tip is what points. The
  // finger turned over (its own pictures, pointing down) has its tip at the opposite corner.
  static constexpr engine::Vec2 kTipToCentre{28, 54};
  static constexpr engine::Vec2 kTipToCentreFromAbove{-28, -54};

  FingerMoveControl();

  engine::Node* MaskObject = nullptr;
  engine::Node* CircleTransform = nullptr;
  engine::Node* FingerTransform = nullptr;
  SpriteAnimator* FingerAnim = nullptr;
  engine::Image* FingerDrag = nullptr;
  std::string FingerRelease, FingerClick;
  TouchableObject* touchObject = nullptr;
  engine::Vec2 _startPos, _dragEndPos;
  bool DragStop = true;

  // fromAbove: the finger points down at touchPos from above, leaving what lies below the
  // point in sight (the price under a buy button's drill).
  void TouchFinger(engine::Vec2 touchPos, bool fromAbove = false);
  void DragFinger(engine::Vec2 startPos, engine::Vec2 dragEndPos, engine::Vec2 circlePos, float circleSize);
  void Hide();
  void HideAll();
  void FingerAreaTouched();

  // What the finger asks for: nothing, a tap at a point or a drag between two points; and the
  // circle's centre and width on the canvas while it shows.
  nlohmann::json StateJson() const;

 private:
  void SetCircle(engine::Vec2 pos, float size);
  engine::Routine DragLoop(unsigned serial);
  engine::Tween circle_, move_;
  engine::Scheduler::Id loop_ = 0;
  unsigned serial_ = 0;
  enum class Kind { none, tap, drag } kind_ = Kind::none;
  engine::Vec2 tapPos_;
};
