#pragma once
// One slot of the digging field. While a drill works here, an earning routine adds its gold to
// the purse and to the stage's dug gold every second (every half second at double speed) and
// the drill bobs and shakes as it digs.
#include "engine/core/Tween.h"
#include "engine/scene/Widgets.h"
#include "values/SecureBigInt.h"

#include <optional>

class DrillDataObject;

class DrillControl : public engine::Image {
 public:
  // Canvas pixels per unit of the field's animation distances.
  static constexpr float kUnit = 36;

  explicit DrillControl(int slot);

  DrillDataObject* dataObject = nullptr;
  std::optional<SecureBigInt> gold;
  int index;
  bool nowWork = false;
  engine::Scheduler::Id GoldEarning = 0;
  engine::Vec2 originPos;
  engine::Sequence animSequence;
  engine::Image* drillingEffect = nullptr;
  engine::Node* startEffect = nullptr;
  engine::Image* DoubleEffect = nullptr;
  engine::Vec2 shake{0.2f * kUnit, 0};
  engine::Vec2 scale1{1.1f, 0.9f};

  void SetDrill(DrillDataObject* data);
  engine::Vec2 RemoveDrill();
  // Remembers the rest position and schedules the first bob (once, when the field is laid out).
  void Prepare();

 private:
  // The field's bonus switches (DrillContainer), read at every tick.
  static bool DoubleSpeed();
  static bool FiveTimes();
  engine::Routine Earn();
  void DrillAnim();
  void DrillAnimDouble();
  void PlayTick(engine::Sequence& seq, bool fast);
  void Dig();
  // The tick's coin to the gold display and the background's move.
  void ShowEarning();
  engine::Sequence anim_, animDouble_;
  bool tickKnown_ = false;
  BigInt tickEarning_;
  double tickMultiplier_ = 0;
  BigInt tickDug_;
  engine::Tween doubleFade_;
  engine::Tween shakeTween_;
  engine::Tween dustFade_, dustScale_;
};
