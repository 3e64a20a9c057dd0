#pragma once
// A plain component (data, tables, texts) kept in the scene: the scene owns it through this
// node, and it hears the application's pause and quit when it has handlers for them (unless
// something else passes those on at a better moment, as the save store's hooks do).
#include "engine/scene/Behaviour.h"

#include <string>
#include <utility>

template <class T, bool ForwardAppEvents = true>
class Component : public engine::Behaviour {
 public:
  template <class... Args>
  explicit Component(std::string name, Args&&... args) : engine::Behaviour(std::move(name)), value(std::forward<Args>(args)...) {}

  T value;

  void OnApplicationPause(bool paused) override {
    if constexpr (ForwardAppEvents && requires { value.OnApplicationPause(paused); }) value.OnApplicationPause(paused);
  }
  void OnApplicationQuit() override {
    if constexpr (ForwardAppEvents && requires { value.OnApplicationQuit(); }) value.OnApplicationQuit();
  }
};
