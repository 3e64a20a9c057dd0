/*
 * Turns queued pointer and key events into calls on scene nodes. Process replays the queue in
 * order; a press raycasts the scene, remembers the node it hit, and is offered to that node and
 * then its parents until one accepts. Later moves may turn the press into a drag, and the release
 * ends it as a click or a drop.
 */
#include "engine/scene/Input.h"

#include "engine/scene/App.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

void Input::QueuePointerDown(int id, Vec2 position) { queue_.push_back({Kind::Down, id, position, Key::Back}); }
void Input::QueuePointerMove(int id, Vec2 position) { queue_.push_back({Kind::Move, id, position, Key::Back}); }
void Input::QueuePointerUp(int id, Vec2 position) { queue_.push_back({Kind::Up, id, position, Key::Back}); }
void Input::QueueKeyDown(Key key) { queue_.push_back({Kind::Key, 0, {}, key}); }

void Input::Reset() {
  queue_.clear();
  pointers_.clear();
  keysDown_.clear();
  releases_.clear();
}

// The result points into the vector, so adding or erasing a pointer invalidates it.
Input::Pointer* Input::Find(int id) {
  for (auto& p : pointers_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

void Input::Process(App& app) {
  // Key presses and releases last for one frame, until the next call.
  keysDown_.clear();
  releases_.clear();
  // Handlers may queue events (a test driving input from inside a frame): take the batch first.
  std::vector<Raw> batch;
  batch.swap(queue_);
  for (const Raw& e : batch) {
    switch (e.kind) {
      case Kind::Down: Down(app, e.id, e.position); break;
      case Kind::Move: Move(app, e.id, e.position); break;
      case Kind::Up: Up(app, e.id, e.position); break;
      case Kind::Key: keysDown_.push_back(e.key); break;
    }
  }
}

void Input::Down(App& app, int id, Vec2 p) {
  lastPosition_ = p;
  if (Find(id)) Up(app, id, p);  // a lost release: finish the old press first
  pointers_.push_back({id, {}});
  PointerEvent& ev = pointers_.back().event;
  ev.pointerId = id;
  ev.position = ev.pressPosition = p;
  ev.hit = ev.pressHit = app.Raycast(p);
  for (Node* n = ev.pressHit; n; n = n->parent()) {
    if (n->OnPointerDown(ev)) {
      ev.pressTarget = n;
      break;
    }
  }
}

void Input::Move(App& app, int id, Vec2 p) {
  lastPosition_ = p;
  Pointer* ptr = Find(id);
  if (!ptr) return;
  PointerEvent& ev = ptr->event;
  ev.delta = p - ev.position;
  ev.position = p;
  // Distance is measured from the press, not the last move, so many small steps add up to a drag.
  if (!ev.dragging && ev.pressHit && (p - ev.pressPosition).Length() >= dragThreshold) {
    ev.dragging = true;  // decided once: with no node taking the drag, the press stays a press
    ev.hit = app.Raycast(p);
    for (Node* n = ev.pressHit; n; n = n->parent()) {
      if (n->OnBeginDrag(ev)) {
        ev.dragTarget = n;
        break;
      }
    }
  }
  // The move that starts a drag also delivers its first OnDrag.
  if (ev.dragTarget) ev.dragTarget->OnDrag(ev);
}

void Input::Up(App& app, int id, Vec2 p) {
  lastPosition_ = p;
  Pointer* ptr = Find(id);
  if (!ptr) return;
  // A release somewhere new counts as a move first, so a quick swipe with no moves in between can
  // still become a drag.
  if (ptr->event.position != p) Move(app, id, p);
  // Handlers run by Move may have changed the list, so look the pointer up again.
  ptr = Find(id);
  if (!ptr) return;
  // The copy outlives the erase, and handlers below already see the pointer as gone.
  PointerEvent ev = ptr->event;
  releases_.push_back({id, p});
  pointers_.erase(pointers_.begin() + (ptr - pointers_.data()));
  ev.position = p;
  ev.hit = app.Raycast(p);
  for (Node* n = ev.pressHit; n; n = n->parent()) {
    if (n->OnPointerUp(ev)) break;
  }
  if (!ev.dragTarget) {
    // The click goes to the first node, from the pressed one upwards, that the release also hit.
    for (Node* n = ev.pressHit; n && ev.hit; n = n->parent()) {
      if (ev.hit->IsDescendantOf(n) && n->OnPointerClick(ev)) break;
    }
    return;
  }
  // The drop is offered from the node under the release upwards, before the dragged node hears
  // that the drag ended.
  for (Node* n = ev.hit; n; n = n->parent()) {
    if (n->OnDrop(ev)) break;
  }
  if (ev.dragTarget) ev.dragTarget->OnEndDrag(ev);
}

bool Input::GetKeyDown(Key key) const { return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end(); }

int Input::touchCount() const { return static_cast<int>(pointers_.size()); }

bool Input::PointerOverInterface(App& app) const {
  Node* hit = app.Raycast(lastPosition_);
  return hit && hit->isInterface;
}

// Clears a node from the held presses; without its pressHit, a press can no longer begin a drag or
// click.
void Input::Forget(const Node* node) {
  for (auto& p : pointers_) {
    auto& e = p.event;
    if (e.pressHit == node) e.pressHit = nullptr;
    if (e.pressTarget == node) e.pressTarget = nullptr;
    if (e.dragTarget == node) e.dragTarget = nullptr;
    if (e.hit == node) e.hit = nullptr;
  }
}

}  // namespace engine
