/*
 * Scrolls a content node inside a clipped view and, on top of that, shows long lists with reused
 * cell nodes. Drags, gliding, snapping and direct calls all end in SetScrollPosition, which
 * clamps, moves the content and reports a change. RecyclingList hooks into that report to swap
 * cells as they leave and enter the view. Its offsets are built in ReloadData, which must run
 * again whenever the source or its cell sizes change.
 */
#include "engine/scene/ScrollView.h"

#include "engine/core/Time.h"
#include "engine/scene/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {

ScrollView::ScrollView(std::string name, Vec2 sz) : Behaviour(std::move(name)) {
  size = sz;
  clipChildren = true;
  raycastTarget = true;  // the empty parts of the view still catch a drag
  content_ = Add<Node>("content");
  // Needs size and content_ set; it puts the content's origin on the view's top edge.
  SetScrollPosition(0);
}

float ScrollView::maxScroll() const { return std::max(0.f, contentHeight - size.y); }

void ScrollView::SetScrollPosition(float pixels) {
  float clamped = std::clamp(pixels, 0.f, maxScroll());
  bool changed = clamped != scroll_;
  scroll_ = clamped;
  // The view's origin is its centre, so half the height leads to its top edge: 400 tall and
  // scrolled by 100 gives y = -300.
  content_->localPosition = {0, -size.y * 0.5f - scroll_};
  if (changed) {
    OnScrolled();
    onValueChanged.Raise({0, verticalNormalizedPosition()});
  }
}

float ScrollView::verticalNormalizedPosition() const {
  float m = maxScroll();
  return m > 0 ? 1.f - scroll_ / m : 1.f;
}

void ScrollView::SetVerticalNormalizedPosition(float normalized) {
  // A running snap or glide would carry the view away from the position set here.
  snap_.Kill();
  velocity_ = 0;
  SetScrollPosition((1.f - Clamp01(normalized)) * maxScroll());
}

bool ScrollView::OnBeginDrag(PointerEvent& e) {
  // Only mostly vertical drags scroll; others go on to the parents.
  if (std::abs(e.position.y - e.pressPosition.y) < std::abs(e.position.x - e.pressPosition.x)) return false;
  snap_.Kill();
  dragging_ = true;
  velocity_ = 0;
  return true;
}

void ScrollView::OnDrag(PointerEvent& e) {
  float scale = WorldScale().y;
  // Canvas pixels become view pixels: at scale 2, a 20 pixel drag scrolls by 10.
  float dy = scale != 0 ? e.delta.y / scale : e.delta.y;
  SetScrollPosition(scroll_ - dy);
  float dt = Time::unscaledDeltaTime();
  // Averages the old and the newest speed, so one uneven frame doesn't decide the glide.
  if (dt > 0) velocity_ = Lerp(velocity_, -dy / dt, 0.5f);
}

void ScrollView::OnEndDrag(PointerEvent&) {
  dragging_ = false;
  if (snapping) {
    velocity_ = 0;
    Snap();
  }
}

void ScrollView::Snap() {
  if (snapStep <= 0) return;
  // With a step of 100, 130 rests at 100 and 170 at 200. The clamp comes last, so the end of the
  // content can be a rest position off the grid.
  float target = std::clamp(std::round(scroll_ / snapStep) * snapStep, 0.f, maxScroll());
  snap_.Kill();
  snap_ = Tween::To([this] { return scroll_; }, [this](float v) { SetScrollPosition(v); }, target, 0.2, this);
  snap_.SetEase(Ease::OutCubic).SetUpdate(true);
}

void ScrollView::Update() {
  if (dragging_ || velocity_ == 0) return;
  float dt = Time::unscaledDeltaTime();
  SetScrollPosition(scroll_ + velocity_ * dt);
  // The power makes the slowdown independent of frame rate: at 0.135, 1000 pixels a second drop to
  // 135 after one second.
  velocity_ *= std::pow(decelerationRate, dt);
  if (std::abs(velocity_) < 5.f || scroll_ <= 0 || scroll_ >= maxScroll()) velocity_ = 0;
}

RecyclingList::RecyclingList(std::string name, Vec2 sz) : ScrollView(std::move(name), sz) {}

void RecyclingList::ReloadData(float factor) {
  offsets_.assign(1, 0.f);
  int n = source_ ? source_->NumberOfCells(*this) : 0;
  // Sizes 100, 50, 80 give 0, 100, 150, 230: one entry more than there are cells, so each cell's
  // height is the difference to the next.
  for (int i = 0; i < n; ++i) offsets_.push_back(offsets_.back() + source_->CellSize(*this, i));
  contentHeight = offsets_.back();
  for (auto& c : cells_) {
    c.index = -1;
    c.node->SetActive(false);
  }
  SetScrollPosition(Clamp01(factor) * maxScroll());
  // SetScrollPosition refreshes only when the position changes, so new data at the same position
  // needs this call.
  Refresh(true);
}

Node* RecyclingList::Dequeue(const std::string& kind) {
  for (auto& c : cells_) {
    if (c.index == -1 && c.kind == kind) {
      // The mark keeps a second Dequeue from handing out the same node before it has an index.
      c.index = -2;  // taken; Refresh gives it its index
      c.node->SetActive(true);
      return c.node;
    }
  }
  return nullptr;
}

Node* RecyclingList::Adopt(std::unique_ptr<Node> cell, const std::string& kind) {
  Node* raw = content()->AddChild(std::move(cell));
  cells_.push_back({raw, kind, -2});
  return raw;
}

float RecyclingList::CellPosition(int index) const {
  if (index < 0) return 0;
  if (index >= static_cast<int>(offsets_.size())) return offsets_.back();
  return offsets_[index];
}

void RecyclingList::JumpToIndex(int index) {
  // SetVerticalNormalizedPosition turns this back into pixels and clamps it, so the last cells
  // stop at the end of the content.
  SetVerticalNormalizedPosition(maxScroll() > 0 ? 1.f - CellPosition(index) / maxScroll() : 1.f);
}

std::vector<std::pair<int, Node*>> RecyclingList::VisibleCells() const {
  std::vector<std::pair<int, Node*>> out;
  for (const auto& c : cells_) {
    if (c.index >= 0) out.emplace_back(c.index, c.node);
  }
  std::sort(out.begin(), out.end());
  return out;
}

void RecyclingList::OnScrolled() { Refresh(false); }

void RecyclingList::Refresh(bool rebuild) {
  if (!source_ || offsets_.size() < 2) return;
  int n = cellCount();
  float top = scrollPosition(), bottom = top + size.y;
  // The last offset not above top marks the first cell: with 0, 100, 150, 230 and top 100 it is
  // cell 1, as cell 0 has just left.
  int first = static_cast<int>(std::upper_bound(offsets_.begin(), offsets_.end(), top) - offsets_.begin()) - 1;
  first = std::clamp(first, 0, n - 1);
  int last = first;
  while (last + 1 < n && offsets_[last + 1] < bottom) ++last;
  // Cells out of range go back to the pool first, so that CellView can reuse them below.
  for (auto& c : cells_) {
    if (c.index >= 0 && (c.index < first || c.index > last || rebuild)) {
      c.index = -1;
      c.node->SetActive(false);
    }
  }
  for (int i = first; i <= last; ++i) {
    bool shown = false;
    for (const auto& c : cells_) shown |= c.index == i;
    if (shown) continue;
    Node* view = source_->CellView(*this, i);
    if (!view) continue;
    // CellView may have grown cells_ through Adopt, so the entry is looked up by node afterwards.
    for (auto& c : cells_) {
      if (c.node == view) c.index = i;
    }
    view->SetActive(true);
    float h = offsets_[i + 1] - offsets_[i];
    view->localPosition = {0, offsets_[i] + h * 0.5f};
  }
}

}  // namespace engine
