#pragma once
// Short passing messages ("all working slots are taken"): two seconds each, 0.2 s apart, at
// most ten waiting; a text equal to the one on screen is dropped.
#include "engine/core/Current.h"
#include "engine/core/Tween.h"
#include "engine/scene/Behaviour.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <string>

class VxLabel;

class VxToastMessage : public engine::Behaviour, public engine::Current<VxToastMessage> {
 public:
  static constexpr size_t kQueueLimit = 10;

  VxToastMessage();
  engine::Node* messageObject = nullptr;
  VxLabel* messageLabel = nullptr;
  std::deque<std::string> messageQueue;
  bool nowShow = false;

  static void ShowMessage(const std::string& msg);
  const std::string& shown() const;
  nlohmann::json StateJson() const;

 private:
  void Show(const std::string& msg);
  void Hide();
  void checkQueue();
  void Trigger(bool show);
  engine::Tween anim_;
};
