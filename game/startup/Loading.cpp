/*
 * Builds two busy indicators, both hidden at first, and shows one of them with a turning spinner.
 * Both share the single tween spin_, and starts are not counted: one loadingStop hides both,
 * however many calls to loadingStart came before.
 */
#include "startup/Loading.h"

#include "engine/scene/Tweens.h"
#include "engine/scene/Widgets.h"
#include "ui/Layout.h"

using engine::Color;
using engine::Image;
using engine::Vec2;

Loading::Loading() : engine::Behaviour("loading") {
  sortingLayer = layout::kLayerTop;
  auto* back = Add<Image>("back", "", layout::kCanvas);
  back->localPosition = layout::kCanvas * 0.5f;
  back->color = Color(0, 0, 0, 0.55f);
  spinnerBig_ = back->Add<Image>("spinner", "art/circle_highlight.svg", Vec2{120, 120});
  loadingBack = back;
  auto* small = Add<Image>("small", "art/circle_highlight.svg", Vec2{56, 56});
  small->localPosition = {layout::kCanvas.x - 48, 150};
  // The small spinner must not catch the pointer, so the game stays usable under it.
  small->raycastTarget = false;
  spinnerSmall_ = small;
  loadingSmall = small;
  loadingBack->SetActive(false);
  loadingSmall->SetActive(false);
}

void Loading::loadingStart(bool full) {
  (full ? loadingBack : loadingSmall)->SetActive(true);
  engine::Node* spinner = full ? spinnerBig_ : spinnerSmall_;
  // The previous endless tween has to end before spin_ is overwritten, or it would keep turning
  // its node.
  spin_.Kill();
  spinner->localRotation = 0;
  spin_ = engine::tweens::Rotate(spinner, 360, 1.0).SetEase(engine::Ease::Linear).SetLoops(-1).SetUpdate(true);
}

void Loading::loadingStop() {
  spin_.Kill();
  loadingBack->SetActive(false);
  loadingSmall->SetActive(false);
}
