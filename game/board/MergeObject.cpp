#include "board/MergeObject.h"

#include "board/MergeBaseCell.h"
#include "board/MergeBoxAnimation.h"
#include "board/MergeBoxShowControl.h"
#include "board/MergeControl.h"
#include "drills/DrillContainer.h"
#include "drills/DrillData.h"
#include "drills/DrillImageContainer.h"
#include "engine/core/Log.h"
#include "engine/scene/Input.h"
#include "engine/scene/Tweens.h"
#include "engine/scene/Widgets.h"
#include "media/AudioSourcePool.h"
#include "ui/Layout.h"
#include "ui/VxLabel.h"

using engine::Color;
using engine::Vec2;

namespace {
constexpr Color kWhiteBox = Color::White();
}  // namespace

MergeObject::MergeObject(int poolIndex) : engine::Node("piece" + std::to_string(poolIndex)) {
  size = mSize;
  raycastTarget = true;
  DrillImage = Add<engine::Image>("drill", "", Vec2{112, 112});
  DrillImage->raycastTarget = false;
  // A pickaxe, not an arrow: an arrow on a drill reads as "upgrade" to merge players.
  ArrowObject = Add<engine::Image>("workMark", "art/work_mark.svg", Vec2{40, 40});
  ArrowObject->localPosition = {-40, -40};
  static_cast<engine::Image*>(ArrowObject)->raycastTarget = false;
  auto* badge = Add<engine::Image>("badge", "art/level_badge.svg", Vec2{44, 44});
  badge->localPosition = {38, 38};
  badge->raycastTarget = false;
  lvLabel = badge->Add<VxLabel>("lv", 24);
  lvLabel->size = {44, 44};
  lvLabel->fontStyle = engine::FontStyle::Bold;
  lvLabel->outline = 2;
  BoxObject = Add<engine::Button>("box", "art/box_white.svg", Vec2{116, 116});
  BoxObject->pressScale = 0.95f;
  BoxObject->onClick.Add([this] { BoxBtnClicked(); });
  BoxImage = BoxObject;
  boxAnimation = Add<MergeBoxAnimation>(BoxObject);
  boxAnimation->onOpened = [this] {
    BoxObject->localScale = {1, 1};
    BoxObject->alpha = 1;
  };
  DummyDrillImg = Add<engine::Image>("dummy", "", Vec2{112, 112});
  DummyDrillImg->raycastTarget = false;
  DummyDrillImg->sortingLayer = layout::kLayerUIEffect;
  DummyDrillImg->SetActive(false);
  BoxObject->SetActive(false);
  SetActive(false);
}

void MergeObject::SetLv(int lv) {
  if (!_lv) _lv.emplace("mergeObject");
  _lv->val(lv);
  lvLabel->SetText(std::to_string(lv));
  if (dataObject) {
    dataObject->Lv.val(lv);
    DrillData::current->DataChange(dataObject);
  }
  if (lv > 0) SetDrillImage();
  DrillData* inventory = DrillData::current;
  if (inventory && inventory->maxDrillLv && lv > inventory->maxDrillLv->val()) {
    inventory->maxDrillLv->val(lv);
    engine::log::Info("드릴 최고레벨 : {0}", inventory->maxDrillLv->val());
  }
}

void MergeObject::SetCellNum(int cell) {
  _cellNum = cell;
  if (dataObject) {
    dataObject->index.val(cell);
    DrillData::current->DataChange(dataObject);
  }
}

bool MergeObject::boxShown() const { return BoxObject->activeSelf(); }

void MergeObject::SetData(DrillDataObject* data, bool needBox) {
  if (!_lv) _lv.emplace("mergeObject");
  dataObject = data;
  BoxObject->SetActive(needBox);
  SetActive(true);
  ++use_;
  boxAnimation->Stop();
  BoxObject->localScale = {1, 1};
  BoxObject->alpha = 1;
  DrillImage->localScale = {1, 1};
  if (openCall_) CancelInvoke(openCall_);
  openCall_ = 0;
  MergeControl* board = MergeControl::current;
  if (needBox && board && board->TakeGoldBoxSource && board->TakeGoldBoxSource()) {
    // The gold-box timer has run out: this box takes it and waits for a tap.
    SetGoldBox();
    localScale = {0, 0};
  } else if (needBox) {
    isGoldBox = false;
    BoxImage->color = kWhiteBox;
    BoxImage->sprite = "art/box_white.svg";
    openCall_ = Invoke(3.5, [this] { animStart(); });  // an ordinary box opens by itself
    localScale = {0, 0};  // shown when its falling box lands
  } else {
    isGoldBox = false;
    localScale = {1, 1};
  }
  SetLv(data->Lv.val());
  SetDrillImage();
  bool working = data->nowWork.val();
  DrillImage->color = working ? transparent : Color::White();
  ArrowObject->SetActive(working);
}

void MergeObject::SetGoldBox() {
  BoxObject->SetActive(true);
  BoxImage->color = Color::White();  // the gold art carries its own colour
  BoxImage->sprite = "art/box_gold.svg";
  isGoldBox = true;
  // Stored with the record, so that the box is still a gold box after a restart.
  if (dataObject && !dataObject->goldBox.val()) dataObject->goldBox.val(true);
}

void MergeObject::SetDrillImage() {
  if (dataObject) DrillImage->sprite = DrillImageContainer::Image(dataObject->Lv.val());
}

void MergeObject::SetBlocksRaycasts(bool value) {
  blocksRaycasts = value;
  sortingLayer = value ? layout::kLayerUI : layout::kLayerUIEffect;
}

void MergeObject::MergeBoxDrop() {
  // A box falls from the top of the screen onto the cell; the piece appears when it lands.
  int use = use_;
  auto land = [this, use] {
    if (use != use_) return;
    localScale = {1, 1};
    AudioSourcePool::AudioPlay(SfxEffect::drillDrop);
  };
  MergeBoxShowControl* boxes = MergeBoxShowControl::current;
  if (!boxes) {
    land();
    return;
  }
  boxes->ShowObject(isGoldBox ? MergeBoxShowControl::kYellow : MergeBoxShowControl::kWhite, BoxObject->WorldPosition(), land);
}

void MergeObject::BoxBtnClicked() {
  if (!boxShown()) return;
  animStart();
  if (isGoldBox) {
    isGoldBox = false;
    if (MergeControl* board = MergeControl::current) board->GoldBoxOpenedOn(dataObject);
  }
}

void MergeObject::hideBox() { BoxObject->SetActive(false); }

void MergeObject::animStart() {
  if (boxAnimation->opening() || !boxShown() || !activeInHierarchy()) return;
  // A box left alone opens by itself: the tutorial's box step must hear that too.
  if (MergeControl* board = MergeControl::current; board && board->NowTutorial()) board->boxTouchedEvent.Raise();
  // The box bursts open: it swells and fades, then hides itself and shows its opening puff.
  boxAnimation->Play();
  AudioSourcePool::AudioPlay(SfxEffect::popup);
}

void MergeObject::DummyImgOff() {
  DummyDrillImg->SetActive(false);
  DrillImage->color = Color::White();
}

void MergeObject::FlyBackFrom(Vec2 fieldPosition) {
  DrillImage->color = transparent;
  DummyDrillImg->sprite = DrillImage->sprite;
  DummyDrillImg->SetActive(true);
  DummyDrillImg->SetWorldPosition(fieldPosition);
  flyTween_.Kill();
  flyTween_ = engine::tweens::Move(DummyDrillImg, WorldPosition(), 0.2).SetEase(engine::Ease::OutQuart).OnComplete([this] { DummyImgOff(); });
}

bool MergeObject::Movable() const { return !boxShown() && !(dataObject && dataObject->nowWork.val()); }

bool MergeObject::TutorialAllows() const { return !MergeControl::current || MergeControl::current->TutorialAllows(_cellNum); }

bool MergeObject::OnBeginDrag(engine::PointerEvent&) {
  if (!TutorialAllows() || !Movable()) return false;
  MergeControl::current->selectedMergeObject = this;
  SetBlocksRaycasts(false);
  // Lifted: the piece grows a little while it is carried.
  feel_.Kill();
  DrillImage->localScale = {1, 1};
  feel_ = engine::tweens::Scale(this, 1.12f, 0.1).SetEase(engine::Ease::OutQuad);
  MergeControl::current->ShowEnableMergeObject(Lv());
  return true;
}

void MergeObject::OnDrag(engine::PointerEvent& e) {
  if (!TutorialAllows()) return;
  if (!Movable()) return;
  SetWorldPosition(e.position);
}

void MergeObject::OnEndDrag(engine::PointerEvent&) {
  if (!TutorialAllows()) return;
  const bool lesson = MergeControl::current->NowTutorial();
  EndDrag();
  // A piece merged away by this drop is gone: its drag ended nothing the tutorial waits for.
  if (lesson && activeInHierarchy()) MergeControl::current->touchTempOnEvent.Raise();
}

void MergeObject::EndDrag() {
  if (boxShown()) return;
  if (MergeControl::current->selectedMergeObject == this) MergeControl::current->selectedMergeObject = nullptr;
  SetBlocksRaycasts(true);
  feel_.Kill();
  localScale = {1, 1};
  if (dataObject && !dataObject->nowWork.val()) {
    SetZeroPosition();  // back to its cell's centre (the new cell after a move)
    MergeControl::current->DeactivateEdge();
  }
}

bool MergeObject::OnPointerDown(engine::PointerEvent&) {
  if (!TutorialAllows()) return true;
  // Every touch answers: a quick squash of the drill (its box has its own).
  if (!boxShown() && localScale == engine::Vec2{1, 1}) {
    feel_.Kill();
    auto s = engine::Sequence::Make();
    s.Append(engine::tweens::Scale(DrillImage, engine::Vec2{1.08f, 0.92f}, 0.06)).Append(engine::tweens::Scale(DrillImage, 1.f, 0.12).SetEase(engine::Ease::OutBack));
    feel_ = s;
  }
  return true;
}

bool MergeObject::OnPointerClick(engine::PointerEvent&) {
  if (!TutorialAllows()) return true;
  if (MergeControl::current->NowTutorial()) MergeControl::current->drillBackEndEvent.Raise();
  if (!dataObject || !dataObject->nowWork.val()) return true;
  dataObject->nowWork.val(false);
  DrillData::current->DataChange(dataObject);
  Vec2 from = DrillContainer::current ? DrillContainer::current->RemoveDrill(dataObject) : WorldPosition();
  MergeControl::current->MergeObjectStatusChange(dataObject);
  if (DrillContainer::current) DrillContainer::current->SetDrillCountLabel();
  FlyBackFrom(from);
  return true;
}
