#include "scene/TutorialScreen.h"

#include "board/MergeControl.h"
#include "engine/scene/Widgets.h"
#include "media/SpriteAnimator.h"
#include "scene/NodeHelpers.h"
#include "shop/DrillBuyControl.h"
#include "tutorial/FingerMoveControl.h"
#include "tutorial/TutorialControl.h"
#include "ui/Layout.h"
#include "ui/TouchableObject.h"

using engine::Image;
using engine::Node;
using engine::Vec2;

namespace scenes {
namespace {
// Over the board and a dragged piece, under the panels: a panel that opens mid-lesson covers it.
constexpr int kLayerFinger = (layout::kLayerUIEffect + layout::kLayerPanel) / 2;
// Where drills are dragged to work: the middle of the digging field's slots.
constexpr Vec2 kDragPos{360, 420};
constexpr Vec2 kFingerSize{128, 128};
constexpr float kCircleSize = 16 * FingerMoveControl::kCircleArtScale;  // 16 px per unit of scale

Image* Art(Node* parent, const char* name, const char* sprite, Vec2 size, int order) {
  Image* img = Picture(parent, name, sprite, size, {});
  img->raycastTarget = false;
  img->sortingLayer = kLayerFinger;
  img->sortingOrder = order;
  img->SetActive(false);
  return img;
}
}  // namespace

TutorialControl* BuildTutorial(Node* root) {
  auto* control = root->Add<TutorialControl>();
  auto* finger = root->Add<FingerMoveControl>();
  control->finger = finger;
  control->raycaster = root;
  root->raycaster = true;
  // The board is a raycaster of its own: its pieces take the pointer while the interface does not.
  if (MergeControl* board = MergeControl::current) board->raycaster = true;
  // So is the field's drop area, for the field lessons: switching the whole interface on for
  // their drags would let a second finger reach the bottom bar mid-lesson.
  if (Node* drop = root->Find("field/fieldDrop")) drop->raycaster = true;
  if (DrillBuyControl* strip = DrillBuyControl::current) control->BuyBtnObject = strip->scrollView;
  auto* dragPos = root->Add<Node>("tutorialDragPos");
  dragPos->localPosition = kDragPos;
  control->DragPos = dragPos;

  Image* mask = Art(finger, "mask", "art/tutorial_mask.svg", layout::kCanvas, 0);
  mask->localPosition = layout::kCanvas * 0.5f;  // the finger sits at the canvas origin
  mask->color = engine::Color{1, 1, 1, 0.45f};
  finger->MaskObject = mask;
  finger->CircleTransform = Art(finger, "circle", "art/circle_highlight.svg", {kCircleSize, kCircleSize}, 1);
  Image* tap = Art(finger, "tap", "art/finger_release.svg", kFingerSize, 2);
  finger->FingerTransform = tap;
  auto* anim = tap->Add<SpriteAnimator>("anim");
  anim->spriteUI = tap;
  // A tap: release, click, tap, click, over and over.
  auto tapLoop = [anim](const char* key, const std::string& stem) {
    SpriteAnimator::VxAnimation loop;
    loop.key = key;
    loop.sprites = {stem + "release.svg", stem + "click.svg", stem + "tap.svg", stem + "click.svg"};
    loop.frameRate = 0.15f;
    loop.loop = true;
    anim->anims.push_back(std::move(loop));
  };
  tapLoop("touch", "art/finger_");
  // The same tap, pointing down from above (pictures drawn turned over, not turned as drawn).
  tapLoop("touchDown", "art/finger_down_");
  finger->FingerAnim = anim;
  finger->FingerRelease = "art/finger_release.svg";
  finger->FingerClick = "art/finger_click.svg";
  finger->FingerDrag = Art(finger, "drag", "art/finger_release.svg", kFingerSize, 2);
  // The step's caption, over the field's sky: clear of the board and the bottom bar, where
  // the finger points, and of the field's slots, where it drags to.
  Image* caption = Plate(root, "tutorialCaption", {660, 64}, {360, 250}, engine::Color{0.08f, 0.1f, 0.18f, 0.85f}, 24);
  caption->raycastTarget = false;
  caption->sortingLayer = kLayerFinger;
  caption->sortingOrder = 3;
  control->CaptionLabel = Label(caption, "text", 30, {630, 56}, {0, -1}, {.fit = true});
  control->CaptionObject = caption;
  caption->SetActive(false);
  // The touch area lies under everything that draws: a piece or a box on the same spot wins.
  auto* area = finger->Add<TouchableObject>("touchArea", Vec2{170, 170});
  area->sortingLayer = layout::kLayerBackground - 2;  // below layer 0 (-1 means "inherit")
  area->touchEvent = [finger] { finger->FingerAreaTouched(); };
  area->SetActive(false);
  finger->touchObject = area;
  return control;
}

}  // namespace scenes
