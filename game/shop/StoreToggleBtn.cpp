/*
 * Switches a tab's content, look and drawing order together; parts left null are skipped, and isOn
 * is not touched by it.
 */
#include "shop/StoreToggleBtn.h"

StoreToggleBtn::StoreToggleBtn(std::string name, engine::Vec2 sz) : engine::Button(std::move(name), {}, sz) {}

void StoreToggleBtn::SetOn(bool On) {
  if (ToggledObject) ToggledObject->SetActive(On);
  const size_t k = On ? 1 : 0;
  if (BtnImage) BtnImage->sprite = BtnSprite[k];
  if (BtnText) BtnText->color = TextColor[k];
  if (TextShadow) TextShadow->outlineColor = ShadowColor[k];
  if (canvas) canvas->sortingOrder = On ? 6 : 4;
}
