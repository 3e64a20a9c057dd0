#pragma once
// A node with a life cycle: Awake once the whole scene exists, Start before its first Update,
// Update and LateUpdate every frame while active, and the application's pause, resume and quit.
#include "engine/scene/Node.h"

namespace engine {

class Behaviour : public Node {
 public:
  explicit Behaviour(std::string name = {});
  ~Behaviour() override;

  virtual void Awake() {}
  virtual void Start() {}
  // The base versions note that the behaviour has none of its own, and the frame stops calling
  // it (most behaviours have none, and a frame would otherwise visit them all twice). An
  // override must not call them.
  virtual void Update() { ownUpdate_ = false; }
  virtual void LateUpdate() { ownLateUpdate_ = false; }
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}

  bool started() const { return started_; }

 private:
  friend class App;
  bool started_ = false;
  bool awoken_ = false;
  bool ownUpdate_ = true;  // until the base Update has run
  bool ownLateUpdate_ = true;
};

}  // namespace engine
