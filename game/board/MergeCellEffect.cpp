#include "board/MergeCellEffect.h"

#include "board/MergeControl.h"
#include "drills/DrillImageContainer.h"
#include "engine/core/Log.h"
#include "engine/scene/Tweens.h"
#include "engine/scene/Widgets.h"
#include "media/AudioSourcePool.h"
#include "ui/Layout.h"
#include "ui/VxLabel.h"

using engine::Ease;
namespace tw = engine::tweens;

MergeCellEffect::MergeCellEffect() : engine::Node("effect") {
  // The copies start a little apart, so the jump reads as two drills, not one.
  for (int i = 0; i < 2; ++i) {
    auto* img = Add<engine::Image>(i == 0 ? "before1" : "before2", "", engine::Vec2{112, 112});
    img->raycastTarget = false;
    img->sortingLayer = layout::kLayerUIEffect;
    img->localPosition = {i == 0 ? -44.f : 44.f, 0};
    img->SetActive(false);
    (i == 0 ? beforeImg1 : beforeImg2) = img;
  }
  before1 = beforeImg1;
  before2 = beforeImg2;
}

void MergeCellEffect::ShowEffect(int lv, engine::Image* mergeObject, VxLabel* badge) {
  if (!originPosSet) {
    originPos1 = before1->localPosition;
    originPos2 = before2->localPosition;
    originPosSet = true;
  }
  // A merge on a cell that is still playing starts over.
  animSequence.Kill();
  if (_mergeObject && _mergeObject != mergeObject) _mergeObject->localScale = {1, 1};
  for (engine::Node* n : {before1, before2}) {
    n->localPosition = {0, 0};
    n->localScale = {1, 1};
  }
  const std::string& sprite = DrillImageContainer::Image(lv < 2 ? 0 : lv - 1);
  beforeImg1->sprite = sprite;
  beforeImg2->sprite = sprite;
  beforeImg1->SetActive(true);
  beforeImg2->SetActive(true);
  _mergeObject = mergeObject;
  if (_mergeObject) _mergeObject->localScale = {0, 0};
  // The copies that fly are of the old level; so is the badge until the new drill grows.
  if (badge_ && badge_ != badge) ShowNewLevel();
  badge_ = badge;
  lv_ = lv;
  if (badge_) badge_->SetText(std::to_string(lv - 1));

  auto s = engine::Sequence::Make();
  s.Append(tw::LocalMoveX(before1, originPos1.x, 0.2).SetEase(Ease::OutExpo))
      .Join(tw::LocalMoveX(before2, originPos2.x, 0.2).SetEase(Ease::OutExpo))
      .Append(tw::LocalMoveX(before1, 0, 0.3).SetEase(Ease::InQuint))
      .Join(tw::LocalMoveX(before2, 0, 0.3).SetEase(Ease::InQuint))
      .AppendCallback([this] { animCallback(); });
  if (_mergeObject) s.Append(tw::Scale(_mergeObject, 1.f, 0.3).SetEase(Ease::OutBack));
  // Whatever stops the sequence, the new drill must not stay invisible.
  engine::Image* drill = _mergeObject;
  s.OnComplete([this, drill] {
    if (drill) drill->localScale = {1, 1};
    ShowNewLevel();
  });
  animSequence = s;
}

void MergeCellEffect::ShowNewLevel() {
  // Unless the piece has been given another level since (taken back to the pool and reused).
  if (badge_ && badge_->GetText() == std::to_string(lv_ - 1)) badge_->SetText(std::to_string(lv_));
  badge_ = nullptr;
}

void MergeCellEffect::animCallback() {
  ShowNewLevel();
  if (MergeControl::current) MergeControl::current->ShowMergeEffect(WorldPosition());
  beforeImg1->SetActive(false);
  beforeImg2->SetActive(false);
  AudioSourcePool::AudioPlay(SfxEffect::merge);
}

// The copies are switched together, so the count is 2 until the crash and 0 after it; the sprite
// name stays set while they are hidden.
nlohmann::json MergeCellEffect::StateJson() const {
  return {{"playing", playing()}, {"copies", beforeImg1->activeSelf() + beforeImg2->activeSelf()}, {"copySprite", beforeImg1->sprite}};
}
