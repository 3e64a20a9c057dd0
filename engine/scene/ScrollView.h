#pragma once
// Vertical scroll views. The view shows its `content` node through its own rectangle (children
// are clipped to it); dragging scrolls, a flick keeps gliding, and with snapping the view comes
// to rest on a multiple of `snapStep`. Positions follow the usual convention: normalised 1 is the
// top, 0 the bottom.
#include "engine/core/Event.h"
#include "engine/core/Tween.h"
#include "engine/scene/Behaviour.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ScrollView : public Behaviour {
 public:
  explicit ScrollView(std::string name = {}, Vec2 size = {});

  // Holds what scrolls; its (0, 0) is the top centre of the content. Lay items out downwards.
  Node* content() const { return content_; }
  float contentHeight = 0;
  float maxScroll() const;

  // Pixels scrolled from the top.
  float scrollPosition() const { return scroll_; }
  void SetScrollPosition(float pixels);
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float normalized);
  // Raised with (0, normalised y) whenever the position changes.
  Event<Vec2> onValueChanged;

  bool snapping = false;
  float snapStep = 0;  // pixels between rest positions (usually the cell size)
  float decelerationRate = 0.135f;  // share of speed left after one second of gliding

  bool OnBeginDrag(PointerEvent& e) override;
  void OnDrag(PointerEvent& e) override;
  void OnEndDrag(PointerEvent& e) override;
  void Update() override;

 protected:
  virtual void OnScrolled() {}

 private:
  void Snap();
  Node* content_ = nullptr;
  float scroll_ = 0;
  float velocity_ = 0;
  bool dragging_ = false;
  Tween snap_;
};

// A scroll view that shows a long list with few cell nodes: cells that scroll out of view are
// kept and handed back for the indices that scroll in.
class RecyclingList : public ScrollView {
 public:
  class DataSource {
   public:
    virtual ~DataSource() = default;
    virtual int NumberOfCells(RecyclingList& list) = 0;
    virtual float CellSize(RecyclingList& list, int index) = 0;
    // Returns the view of cell `index`: take a recycled one with list.Dequeue(kind), or make
    // one and hand it to list.Adopt; then fill it for the index.
    virtual Node* CellView(RecyclingList& list, int index) = 0;
  };

  explicit RecyclingList(std::string name = {}, Vec2 size = {});
  void SetDataSource(DataSource* source) { source_ = source; }

  // Rebuilds every visible cell; `scrollPositionFactor` 0 shows the top, 1 the bottom.
  void ReloadData(float scrollPositionFactor = 0);
  Node* Dequeue(const std::string& kind);
  Node* Adopt(std::unique_ptr<Node> cell, const std::string& kind);
  // The index whose cell starts at or above the pixel position (for jumping to a cell).
  float CellPosition(int index) const;
  void JumpToIndex(int index);
  // Visible cells as (index, node), top to bottom.
  std::vector<std::pair<int, Node*>> VisibleCells() const;
  int cellCount() const { return static_cast<int>(offsets_.size()) - 1; }

 protected:
  void OnScrolled() override;

 private:
  struct Cell {
    Node* node;
    std::string kind;
    int index;  // -1 while in the pool
  };
  void Refresh(bool rebuild);
  DataSource* source_ = nullptr;
  std::vector<float> offsets_{0};  // top of each cell, then the total
  std::vector<Cell> cells_;
};

}  // namespace engine
