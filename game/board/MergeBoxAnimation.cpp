/*
 * Plays the opening of a box in two chained sequences: Play swells and fades the box, then its
 * callback ObjectHide swaps in the puff and calls onOpened.
 */
#include "board/MergeBoxAnimation.h"

#include "engine/scene/Tweens.h"
#include "engine/scene/Widgets.h"
#include "ui/Layout.h"

using engine::Ease;
namespace tw = engine::tweens;

MergeBoxAnimation::MergeBoxAnimation(engine::Node* box) : engine::Node("boxAnimation"), box(box) {
  OpenEffect = Add<engine::Image>("open", "art/box_open.svg", engine::Vec2{150, 150});
  OpenEffect->raycastTarget = false;
  OpenEffect->sortingLayer = layout::kLayerUIEffect;
  OpenEffect->SetActive(false);
}

void MergeBoxAnimation::Play() {
  open_.Kill();
  auto s = engine::Sequence::Make();
  // Join runs the fade alongside the swell, so the callback comes after 0.3 s, not 0.6 s.
  s.Append(tw::Scale(box, 1.25f, kOpen).SetEase(Ease::OutBack)).Join(tw::FadeGroup(box, 0, kOpen).SetEase(Ease::InQuad)).AppendCallback([this] {
    ObjectHide();
  });
  open_ = s;
}

void MergeBoxAnimation::ObjectHide() {
  box->SetActive(false);
  OpenEffect->SetActive(true);
  OpenEffect->localScale = {0.6f, 0.6f};
  OpenEffect->alpha = 1;
  effect_.Kill();
  auto s = engine::Sequence::Make();
  s.Append(tw::Scale(OpenEffect, 1.3f, 0.35).SetEase(Ease::OutQuad)).Join(tw::FadeGroup(OpenEffect, 0, 0.35).SetEase(Ease::InQuad)).AppendCallback([this] {
    OpenEffect->SetActive(false);
  });
  effect_ = s;
  // Runs while the puff is just starting, so the owner need not wait another 0.35 s.
  if (onOpened) onOpened();
}

// Leaves the box's own scale and alpha as they are.
void MergeBoxAnimation::Stop() {
  open_.Kill();
  effect_.Kill();
  OpenEffect->SetActive(false);
}
