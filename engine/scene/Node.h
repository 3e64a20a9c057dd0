#pragma once
// Scene nodes: a tree of named objects with a transform, an active flag, a draw order and
// pointer handlers. A node owns its children; destroying a node ends its routines, delayed
// calls and tweens. Paths address nodes from the scene root: "board/cell3".
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Renderer;
struct PointerEvent;

struct DrawContext {
  float alpha = 1;  // the product of the alphas of the node's ancestors and its own
  Vec2 position;    // the node's world transform, worked out once per draw
  Vec2 scale{1, 1};
  float rotation = 0;
  Rect Bounds(Vec2 size) const {
    Vec2 s{size.x * scale.x, size.y * scale.y};
    return {position.x - s.x * 0.5f, position.y - s.y * 0.5f, s.x, s.y};
  }
};

class Node;

// Whether a node catches the pointer: reads and writes as a bool. A write that changes it tells
// the node, which tells its ancestors: each keeps whether its subtree holds a node that catches
// the pointer, so that the hit walk passes over one that holds none.
class RaycastTargetFlag {
 public:
  explicit RaycastTargetFlag(Node* owner) : owner_(owner) {}
  RaycastTargetFlag(const RaycastTargetFlag&) = delete;
  RaycastTargetFlag& operator=(bool on);
  RaycastTargetFlag& operator=(const RaycastTargetFlag& other) { return *this = static_cast<bool>(other); }
  operator bool() const { return on_; }

 private:
  Node* owner_;
  bool on_ = false;
};

class Node {
 public:
  static constexpr int kInheritLayer = -1;

  explicit Node(std::string name = {});
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // ---- tree
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  Node* Child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }

  template <class T, class... Args>
  T* Add(Args&&... args) {
    auto child = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = child.get();
    AddChild(std::move(child));
    return raw;
  }
  Node* AddChild(std::unique_ptr<Node> child);
  std::unique_ptr<Node> RemoveChild(Node* child);
  // Moves this node under another parent (the last child there). With keepWorldPosition the
  // node stays where it is on the canvas.
  void SetParent(Node* newParent, bool keepWorldPosition = false);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

  // A path of child names separated by '/', relative to this node; null when not found.
  Node* Find(std::string_view path) const;
  // The path from the scene root (the root itself is not part of it).
  std::string Path() const;
  bool IsDescendantOf(const Node* ancestor) const;

  // Removes the node at the end of the frame (at once when no application runs).
  void Destroy();
  bool destroyed() const { return destroyed_; }

  // ---- transform (canvas pixels, y downwards; the position is the node's centre)
  Vec2 localPosition;
  Vec2 localScale{1, 1};
  float localRotation = 0;  // degrees, clockwise
  Vec2 size;                // unscaled size, for drawing and hit tests

  Vec2 WorldPosition() const;
  void SetWorldPosition(Vec2 world);
  Vec2 WorldScale() const;
  float WorldRotation() const;
  // The point in the space of this node's parent that lies at `world` on the canvas.
  Vec2 ParentSpace(Vec2 world) const;
  // The canvas rectangle covered by size × world scale around the world position.
  Rect WorldRect() const;

  // ---- activity
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // ---- drawing
  float alpha = 1;               // multiplies the alpha of this node and its subtree
  int sortingLayer = kInheritLayer;  // a node with a layer (and its subtree) draws in that layer
  int sortingOrder = 0;          // order within the layer, for a node that sets a layer
  bool clipChildren = false;     // children are drawn and hit only inside this node's rect
  virtual void Draw(Renderer& renderer, const DrawContext& ctx) {}

  // ---- pointer
  RaycastTargetFlag raycastTarget{this};  // this node can catch the pointer
  bool blocksRaycasts = true;  // false: nothing in this subtree catches the pointer
  bool isInterface = true;     // counts as an interface element for "pointer over interface"
  // A raycaster: while it is off, the interface elements of this subtree catch no pointer
  // (world objects still do). A raycaster further down speaks for its own subtree.
  bool raycaster = false;
  bool raycasterOn = true;
  // A node catches the pointer inside its world rectangle. The hit walk (SceneWalk) tests the
  // same rectangle from the transforms it carries down the tree, without asking the node.
  bool HitTest(Vec2 canvasPoint) const { return WorldRect().Contains(canvasPoint); }
  // This node or one below it is a raycast target, shown or not. Kept, and worked out again
  // only after a change below (a target flag, a child added, removed or shown).
  bool HoldsRaycastTarget() const { return targetsKnown_ ? targetsBelow_ : CountTargets(); }
  // The active children that hold a raycast target, in tree order: all the hit walk needs to
  // look at below this node. Kept with HoldsRaycastTarget.
  const std::vector<Node*>& TargetChildren() const {
    if (!targetsKnown_) CountTargets();
    return targetChildren_;
  }
  // Handlers return true when they took the event; otherwise it goes on to the parent.
  virtual bool OnPointerDown(PointerEvent&) { return false; }
  virtual bool OnPointerUp(PointerEvent&) { return false; }
  virtual bool OnPointerClick(PointerEvent&) { return false; }
  virtual bool OnBeginDrag(PointerEvent&) { return false; }
  virtual void OnDrag(PointerEvent&) {}
  virtual void OnEndDrag(PointerEvent&) {}
  virtual bool OnDrop(PointerEvent&) { return false; }

  // ---- routines, delayed calls and tweens owned by this node
  // A routine cannot start on an inactive node; routines stop when the node goes inactive.
  Scheduler::Id StartRoutine(Routine routine);
  void StopRoutine(Scheduler::Id id);
  void StopAllRoutines();
  bool IsRoutineRunning(Scheduler::Id id) const;
  Scheduler::Id Invoke(double delay, std::function<void()> fn);
  Scheduler::Id InvokeRepeating(double firstDelay, double period, std::function<void()> fn);
  void CancelInvoke(Scheduler::Id id);
  void CancelInvokes();
  void KillTweens();

 protected:
  virtual void OnEnable() {}
  virtual void OnDisable() {}

 private:
  friend class App;
  friend class RaycastTargetFlag;
  void UpdateActiveInHierarchy(bool parentActive);
  // The kept answer of HoldsRaycastTarget is stale here and in every ancestor.
  void ForgetTargets();
  bool CountTargets() const;
  void World(Vec2& position, Vec2& scale, float& rotation) const;

  std::string name_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  bool active_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  // Whether targetsBelow_ and targetChildren_ are up to date; a node that knows has children
  // that all know.
  mutable bool targetsKnown_ = false;
  mutable bool targetsBelow_ = false;
  mutable std::vector<Node*> targetChildren_;
};

inline RaycastTargetFlag& RaycastTargetFlag::operator=(bool on) {
  if (on != on_) {
    on_ = on;
    owner_->ForgetTargets();
  }
  return *this;
}

}  // namespace engine
