#pragma once
// A board cell: holds at most one piece, lights its edge when it is a merge partner of the
// dragged piece, and decides what a drop on it does (move, merge or nothing).
#include "engine/scene/Widgets.h"

class MergeCellEffect;
class MergeObject;

class MergeBaseCell : public engine::Image {
 public:
  explicit MergeBaseCell(int number);

  int cellNum;
  MergeObject* mergeObject = nullptr;
  engine::Node* EdgeObject = nullptr;
  MergeCellEffect* effect = nullptr;

  void SetMergeObject(MergeObject* merge);
  void RemoveMergeObject();
  void DeleteMergeObject();
  void RemoveMergeObjectForSorting();
  void ActivateEdge();
  void DeactivateEdge();

  bool OnDrop(engine::PointerEvent& e) override;
};
