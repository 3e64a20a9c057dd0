/*
 * Shows one message at a time and drives itself through timers until the queue is empty. Show()
 * books Hide(), which starts the fade-out and books checkQueue(), which frees the display and
 * shows the next message. nowShow stays set through the fade-out, so a message that arrives then
 * waits its turn.
 */
#include "ui/VxToastMessage.h"

#include "engine/scene/Tweens.h"
#include "engine/scene/Widgets.h"
#include "ui/Layout.h"
#include "ui/VxLabel.h"

VxToastMessage::VxToastMessage() : engine::Behaviour("toast") {
  sortingLayer = layout::kLayerTop;
  auto* pill = Add<engine::Image>("message", "", engine::Vec2{600, 78});
  pill->localPosition = {360, 540};
  pill->color = engine::Color(0.08f, 0.08f, 0.12f, 0.88f);
  pill->cornerRadius = 39;
  pill->raycastTarget = false;
  messageLabel = pill->Add<VxLabel>("label", 28);
  messageLabel->size = {570, 70};
  messageLabel->wrap = true;
  messageObject = pill;
  messageObject->SetActive(false);
}

nlohmann::json VxToastMessage::StateJson() const {
  nlohmann::json queue = nlohmann::json::array();
  for (const auto& m : messageQueue) queue.push_back(m);
  return {{"shown", nowShow ? nlohmann::json(messageLabel->GetText()) : nlohmann::json()}, {"queue", queue}};
}

const std::string& VxToastMessage::shown() const {
  // The function returns a reference, so the empty answer must outlive the call.
  static const std::string none;
  return nowShow ? messageLabel->GetText() : none;
}

void VxToastMessage::ShowMessage(const std::string& msg) {
  // Without a current toast object the message is dropped.
  if (current) current->Show(msg);
}

void VxToastMessage::Show(const std::string& msg) {
  if (!nowShow) {
    messageObject->localScale = {1, 1};
    messageObject->SetActive(true);
    messageLabel->SetText(msg);
    Trigger(true);
    nowShow = true;
    Invoke(2.0, [this] { Hide(); });
    return;
  }
  // Accepted while nine or fewer wait. Only the text on screen is compared, so equal texts can
  // both be waiting.
  if (messageQueue.size() <= kQueueLimit - 1 && msg != messageLabel->GetText()) messageQueue.push_back(msg);
}

void VxToastMessage::Hide() {
  Trigger(false);
  Invoke(0.2, [this] { checkQueue(); });
}

void VxToastMessage::checkQueue() {
  // Cleared before Show() is called, which would otherwise queue the message again instead of
  // displaying it.
  nowShow = false;
  messageObject->SetActive(false);
  if (messageQueue.empty()) return;
  std::string next = messageQueue.front();
  messageQueue.pop_front();
  Show(next);
}

void VxToastMessage::Trigger(bool show) {
  // "Show": rises a little and fades in; "Hide": fades out within the 0.2 s gap.
  anim_.Kill();
  if (show) {
    messageObject->alpha = 0;
    // Starts 20 units away from the resting height of 540 that the constructor sets.
    messageObject->localPosition.y = 560;
    auto s = engine::Sequence::Make();
    s.Append(engine::tweens::FadeGroup(messageObject, 1, 0.18)).Join(engine::tweens::LocalMoveY(messageObject, 540, 0.18).SetEase(engine::Ease::OutBack));
    anim_ = s;
  } else {
    anim_ = engine::tweens::FadeGroup(messageObject, 0, 0.18).SetEase(engine::Ease::InQuad);
  }
}
