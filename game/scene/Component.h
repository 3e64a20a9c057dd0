#pragma once
// A plain component (data, tables, texts) kept in the scene: the scene owns it through this
// node, and it hears the application's pause and quit when it has handlers for them.
#include "engine/scene/Behaviour.h"

#include <string>
#include <utility>

template <class T>
class Component : public engine::Behaviour {
 public:
  template <class... Args>
  explicit Component(std::string name, Args&&... args) : engine::Behaviour(std::move(name)), value(std::forward<Args>(args)...) {}

  T value;

  void OnApplicationPause(bool paused) override {
    if constexpr (requires { value.OnApplicationPause(paused); }) value.OnApplicationPause(paused);
  }
  void OnApplicationQuit() override {
    if constexpr (requires { value.OnApplicationQuit(); }) value.OnApplicationQuit();
  }
};
