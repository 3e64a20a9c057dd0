#pragma once
// A merge piece: shows one drill record on a board cell — its image and level, a box while it
// is new, a half-transparent look and a work mark (a pickaxe) while the drill works in the
// field. The player drags it onto another cell (move or merge), the field (work) or the trash;
// a tap on a working drill's piece calls the drill back.
#include "engine/core/Tween.h"
#include "engine/scene/Node.h"
#include "values/SecureInt.h"

#include <optional>

namespace engine {
class Button;
class Image;
}  // namespace engine
class DrillDataObject;
class MergeBoxAnimation;
class VxLabel;

class MergeObject : public engine::Node {
 public:
  static constexpr engine::Vec2 mSize{120, 120};
  static constexpr engine::Color transparent{1, 1, 1, 0.5f};

  explicit MergeObject(int poolIndex);

  int Lv() const { return _lv ? _lv->val() : 0; }
  void SetLv(int lv);
  int CellNum() const { return _cellNum; }
  void SetCellNum(int cell);

  void SetData(DrillDataObject* data, bool needBox);
  void SetGoldBox();
  void SetDrillImage();
  void SetBlocksRaycasts(bool value);
  void SetBaseRect() { size = mSize; }
  void SetZeroPosition() { localPosition = {0, 0}; }
  void MergeBoxDrop();
  void BoxBtnClicked();
  void hideBox();
  void animStart();
  void DummyImgOff();
  bool boxShown() const;
  // Plays the recall: a copy of the drill flies from the field back onto the piece.
  void FlyBackFrom(engine::Vec2 fieldPosition);

  bool OnPointerDown(engine::PointerEvent& e) override;
  bool OnBeginDrag(engine::PointerEvent& e) override;
  void OnDrag(engine::PointerEvent& e) override;
  void OnEndDrag(engine::PointerEvent& e) override;
  bool OnPointerClick(engine::PointerEvent& e) override;

  DrillDataObject* dataObject = nullptr;
  VxLabel* lvLabel = nullptr;
  engine::Image* DrillImage = nullptr;
  engine::Button* BoxObject = nullptr;
  engine::Image* BoxImage = nullptr;
  engine::Image* DummyDrillImg = nullptr;
  engine::Node* ArrowObject = nullptr;
  MergeBoxAnimation* boxAnimation = nullptr;
  bool isGoldBox = false;

 private:
  bool Movable() const;
  bool TutorialAllows() const;
  void EndDrag();
  std::optional<SecureInt> _lv;
  int _cellNum = -1;
  engine::Scheduler::Id openCall_ = 0;
  // Counts the piece's uses: a box still falling for an earlier use must not reveal this one.
  int use_ = 0;
  engine::Tween flyTween_, feel_;
};
