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
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}

  bool started() const { return started_; }

 private:
  friend class App;
  bool started_ = false;
  bool awoken_ = false;
};

}  // namespace engine
