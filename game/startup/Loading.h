#pragma once
// The busy indicator of web requests: a full-screen one that also blocks the pointer, or a
// small one in a corner.
#include "engine/core/Current.h"
#include "engine/core/Tween.h"
#include "engine/scene/Behaviour.h"

class Loading : public engine::Behaviour, public engine::Current<Loading> {
 public:
  Loading();
  engine::Node* loadingBack = nullptr;
  engine::Node* loadingSmall = nullptr;

  void loadingStart(bool full);
  void loadingStop();

 private:
  engine::Node* spinnerBig_ = nullptr;
  engine::Node* spinnerSmall_ = nullptr;
  engine::Tween spin_;
};
