/*
 * Keeps the tree of nodes: ownership, transforms, active state, and a cache of which branches hold
 * raycast targets. A parent owns its children, and positions, scales and rotations are stored
 * relative to it, with world values worked out from the root on demand. Changes to the tree or to
 * active flags clear the target cache upwards, and CountTargets fills it again when asked.
 * Routines, delayed calls and tweens are passed to App::current with the node as their owner, and
 * do nothing when there is no application.
 */
#include "engine/scene/Node.h"

#include "engine/core/Log.h"
#include "engine/scene/App.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  // Children go first, so that their handlers never see a half-destroyed parent.
  children_.clear();
  if (App::current) App::current->Forget(this);
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
  Node* raw = child.get();
  assert(raw->parent_ == nullptr && "a node that has a parent moves with SetParent");
  raw->parent_ = this;
  children_.push_back(std::move(child));
  ForgetTargets();
  // After the child is linked in, so that an OnEnable or OnDisable caused by the new parent's
  // state already sees its place in the tree.
  raw->UpdateActiveInHierarchy(activeInHierarchy_);
  return raw;
}

// Unlinks the child and hands its ownership to the caller; dropping the result deletes the child.
// Null when it is not a direct child. Its active state stays as it was until it is added somewhere
// again.
std::unique_ptr<Node> Node::RemoveChild(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  ForgetTargets();
  return owned;
}

void Node::ForgetTargets() {
  // An ancestor that does not know has ancestors that do not know either: stop there.
  for (Node* n = this; n && n->targetsKnown_; n = n->parent_) n->targetsKnown_ = false;
}

// Rebuilds the cache for this node. The result counts inactive children too, but targetChildren_
// lists only the active ones, which is why SetActive must clear the parent's cache for a branch
// that holds a target.
bool Node::CountTargets() const {
  bool any = raycastTarget;
  targetChildren_.clear();
  // Every child is asked, so that each one knows afterwards (a knowing node's children know).
  for (const auto& c : children_) {
    if (!c->HoldsRaycastTarget()) continue;
    any = true;
    if (c->active_) targetChildren_.push_back(c.get());
  }
  targetsBelow_ = any;
  targetsKnown_ = true;
  return any;
}

void Node::SetParent(Node* newParent, bool keepWorldPosition) {
  // Moving a node below itself would cut the branch off in a ring that owns itself, so such a call
  // does nothing. Null is ignored as well: this cannot detach a node.
  if (newParent == parent_ || newParent == nullptr || newParent == this || newParent->IsDescendantOf(this)) return;
  Vec2 world = WorldPosition();
  if (parent_) {
    auto owned = parent_->RemoveChild(this);
    // Ownership is let go here and taken up again by AddChild, so the node is not deleted on the
    // way. A node without a parent must not have another owner when it is moved.
    owned.release();
  }
  newParent->AddChild(std::unique_ptr<Node>(this));
  // Only the position is preserved; the world scale and rotation follow the new parent.
  if (keepWorldPosition) SetWorldPosition(world);
}

int Node::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  int from = SiblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (from == to) return;
  auto owned = std::move(siblings[from]);
  siblings.erase(siblings.begin() + from);
  // The index counts places after the removal: moving A to 2 in A, B, C leaves B, C, and inserting
  // at 2 gives B, C, A.
  siblings.insert(siblings.begin() + to, std::move(owned));
  parent_->ForgetTargets();  // the hit walk's list keeps the children's order
}

// Follows names from this node down, taking the first child that matches at each level. Empty
// parts stay where they are, so "a//b" equals "a/b", "a/" gives a, and an empty path gives this
// node. Null when a part has no match.
Node* Node::Find(std::string_view path) const {
  const Node* node = this;
  while (!path.empty() && node) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    if (!part.empty()) {
      for (const auto& c : node->children_) {
        if (c->name_ == part) {
          next = c.get();
          break;
        }
      }
    } else {
      next = node;
    }
    node = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Node*>(node);
}

std::string Node::Path() const {
  // The root adds nothing, so a path starts with the name of one of its children and can be given
  // to the root's Find.
  if (!parent_) return {};
  std::string up = parent_->Path();
  return up.empty() ? name_ : up + "/" + name_;
}

bool Node::IsDescendantOf(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->parent_) {
    if (n == ancestor) return true;
  }
  return false;
}

void Node::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (App::current) {
    // The node goes inactive at once, but is deleted only when the frame flushes its queue, so a
    // node may destroy itself from its own Update. Without an application there is no queue and a
    // child is deleted here.
    SetActive(false);
    App::current->QueueDestroy(this);
  } else if (parent_) {
    parent_->RemoveChild(this);  // deletes this node
  }
}

void Node::World(Vec2& position, Vec2& scale, float& rotation) const {
  // From the root down, in one pass: each level in the same order of operations as a parent's
  // transform applied to its child's, so that the result is what drawing works out.
  const Node* chain[32];
  int depth = 0;
  const Node* above = this;
  while (depth < 32 && above) {
    chain[depth++] = above;
    above = above->parent_;
  }
  if (above) {
    above->World(position, scale, rotation);  // a tree deeper than ours ever are: the rest first
  } else {
    // The root's local values are its world values. With a parent at (10, 0), scale 2 and no
    // rotation, a child at (3, 1) comes out at (16, 2).
    const Node* root = chain[--depth];
    position = root->localPosition;
    scale = root->localScale;
    rotation = root->localRotation;
  }
  while (depth-- > 0) {
    const Node* n = chain[depth];
    position = position + Rotate(Vec2::Scale(n->localPosition, scale), rotation);
    scale = Vec2::Scale(scale, n->localScale);
    rotation = rotation + n->localRotation;
  }
}

Vec2 Node::WorldPosition() const {
  Vec2 p, s;
  float r;
  World(p, s, r);
  return p;
}

void Node::SetWorldPosition(Vec2 world) { localPosition = ParentSpace(world); }

// The inverse of one step in World: subtract the parent's position, turn back, then divide by its
// scale. For a parent at (10, 0) with scale 2 and no rotation, (16, 2) gives (3, 1). An axis
// scaled to 0 has no inverse and yields 0.
Vec2 Node::ParentSpace(Vec2 world) const {
  if (!parent_) return world;
  Vec2 p, s;
  float r;
  parent_->World(p, s, r);
  Vec2 rel = Rotate(world - p, -r);
  return {s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0};
}

Vec2 Node::WorldScale() const {
  Vec2 p, s;
  float r;
  World(p, s, r);
  return s;
}

float Node::WorldRotation() const {
  Vec2 p, s;
  float r;
  World(p, s, r);
  return r;
}

// The rectangle is centred on the position and ignores rotation. The absolute value keeps mirrored
// nodes positive: size 40 by 20 at (100, 50) with scale (-2, 1) gives x 60, y 40, width 80, height
// 20.
Rect Node::WorldRect() const {
  Vec2 p, s;
  float r;
  World(p, s, r);
  float w = std::abs(size.x * s.x), h = std::abs(size.y * s.y);
  return {p.x - w * 0.5f, p.y - h * 0.5f, w, h};
}

void Node::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  // The parent lists its active children that hold a target; one without any changes nothing.
  if (parent_ && (!targetsKnown_ || targetsBelow_)) parent_->ForgetTargets();
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && active_;
  // A branch whose effective state stays the same is left alone, so switching a node under an
  // inactive parent calls no handlers.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Routines stop before OnDisable runs. Delayed calls and tweens are not cancelled here; Forget
  // does that when the node is deleted.
  if (!now && App::current) App::current->scheduler.StopAll(this);
  if (now) {
    OnEnable();
  } else {
    OnDisable();
  }
  // By index, because a handler may add children and so move the vector's storage.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(now);
}

Scheduler::Id Node::StartRoutine(Routine routine) {
  if (!App::current) return 0;
  // Going inactive stops a node's routines, so one is not allowed to begin in that state either.
  // The id 0 means that nothing was started.
  if (!activeInHierarchy_) {
    log::Warning("a routine cannot start on the inactive node '{}'", Path());
    return 0;
  }
  return App::current->scheduler.Start(this, std::move(routine));
}

void Node::StopRoutine(Scheduler::Id id) {
  if (App::current) App::current->scheduler.Stop(id);
}
void Node::StopAllRoutines() {
  if (App::current) App::current->scheduler.StopAll(this);
}
bool Node::IsRoutineRunning(Scheduler::Id id) const { return App::current && App::current->scheduler.IsRunning(id); }

// Unlike StartRoutine, this accepts an inactive node.
Scheduler::Id Node::Invoke(double delay, std::function<void()> fn) {
  return App::current ? App::current->scheduler.Invoke(this, delay, std::move(fn)) : 0;
}
Scheduler::Id Node::InvokeRepeating(double firstDelay, double period, std::function<void()> fn) {
  return App::current ? App::current->scheduler.InvokeRepeating(this, firstDelay, period, std::move(fn)) : 0;
}
void Node::CancelInvoke(Scheduler::Id id) {
  if (App::current) App::current->scheduler.CancelInvoke(id);
}
void Node::CancelInvokes() {
  if (App::current) App::current->scheduler.CancelInvokes(this);
}
void Node::KillTweens() {
  if (App::current) App::current->tweens.KillOwner(this);
}

}  // namespace engine
