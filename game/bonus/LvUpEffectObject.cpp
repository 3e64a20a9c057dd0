/*
 * Fills one reward slot and replays its entrance: the scale starts at zero and springs to full
 * size in 0.2 s, and only the tween's completion callback turns the effect node on.
 */
#include "bonus/LvUpEffectObject.h"

#include "engine/scene/Tweens.h"
#include "engine/scene/Widgets.h"
#include "ui/VxLabel.h"

LvUpEffectObject::LvUpEffectObject(std::string name) : engine::Node(std::move(name)) {}

void LvUpEffectObject::Show(const std::string& text, const std::string& sprite, int kind) {
  if (RewardItemImage) RewardItemImage->sprite = sprite;
  if (RewardCount) RewardCount->SetText(text);
  if (EffectObject) EffectObject->SetActive(false);
  // Killed before the scale is reset, otherwise a pop still running would go on writing over it.
  pop_.Kill();
  _transform->localScale = {0, 0};
  pop_ = engine::tweens::Scale(_transform, 1.f, 0.2).SetEase(engine::Ease::OutElastic).OnComplete([this] {
    if (EffectObject) EffectObject->SetActive(true);
  });
  bool drill = kind == 0;
  if (AddedDrillCountObject) AddedDrillCountObject->SetActive(drill);
  if (RewardItemImage) RewardItemImage->SetActive(!drill);
}
