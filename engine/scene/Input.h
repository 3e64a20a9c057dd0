#pragma once
// Pointer and key input. Back ends queue raw events between frames; the input phase of a frame
// hands them to the scene: press, begin drag, drag, drop on what lies under the pointer, end
// drag. A click is a press and a release on the same node without a drag. Only the topmost node
// that catches the pointer receives an event; unhandled events go on to its parents.
#include "engine/core/Math.h"

#include <vector>

namespace engine {

class Node;
class App;

struct PointerEvent {
  int pointerId = 0;
  Vec2 position;       // canvas coordinates
  Vec2 pressPosition;
  Vec2 delta;          // movement since the last event
  Node* pressHit = nullptr;    // topmost node under the pointer at the press
  Node* pressTarget = nullptr; // node that took the press
  Node* dragTarget = nullptr;  // node that took the drag
  // Topmost node under the pointer at the press, the drag's start and the release. A drag's
  // moves leave it be: nothing reads it there, and a raycast per move cost a quarter of a
  // played hour.
  Node* hit = nullptr;
  bool dragging = false;
};

enum class Key { Back };

class Input {
 public:
  // Distance in canvas pixels the pointer must move while pressed before a drag begins.
  float dragThreshold = 10;

  void QueuePointerDown(int id, Vec2 position);
  void QueuePointerMove(int id, Vec2 position);
  void QueuePointerUp(int id, Vec2 position);
  void QueueKeyDown(Key key);

  // The input phase of a frame.
  void Process(App& app);

  // The key went down in this frame.
  bool GetKeyDown(Key key) const;
  int touchCount() const;
  Vec2 pointerPosition() const { return lastPosition_; }
  // The topmost node under the pointer is an interface element.
  bool PointerOverInterface(App& app) const;
  // The pointers lifted in this frame's input phase, in the order they were lifted (touches in
  // their end phase); together with touchCount() they are every touch of the frame.
  struct Release {
    int pointerId;
    Vec2 position;
  };
  const std::vector<Release>& releases() const { return releases_; }
  // A node is going away: no event may reach it any more.
  void Forget(const Node* node);
  void Reset();

 private:
  enum class Kind { Down, Move, Up, Key };
  struct Raw {
    Kind kind;
    int id;
    Vec2 position;
    Key key;
  };
  struct Pointer {
    int id;
    PointerEvent event;
  };
  Pointer* Find(int id);
  void Down(App& app, int id, Vec2 p);
  void Move(App& app, int id, Vec2 p);
  void Up(App& app, int id, Vec2 p);

  std::vector<Raw> queue_;
  std::vector<Pointer> pointers_;
  std::vector<Key> keysDown_;
  std::vector<Release> releases_;
  Vec2 lastPosition_;
};

}  // namespace engine
