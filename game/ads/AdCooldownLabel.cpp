/*
 * Polls the gate's cooldown on each update and shows it on a label.
 */
#include "ads/AdCooldownLabel.h"

#include "ads/ADControlDummy.h"
#include "text/NumberFormat.h"
#include "ui/VxLabel.h"

AdCooldownLabel::AdCooldownLabel() : engine::Behaviour("cooldown") {}

void AdCooldownLabel::Update() {
  if (!label) return;
  const int left = ADControlDummy::current ? ADControlDummy::current->CooldownLeft() : 0;
  // shown_ starts at -1, so a first 0 still hides the label.
  if (left == shown_) return;
  shown_ = left;
  label->SetActive(left > 0);
  label->SetText(left > 0 ? NumberFormat::getSecStringTimerType(left) : std::string{});
}
