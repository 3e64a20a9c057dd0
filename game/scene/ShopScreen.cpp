/*
 * Assembles the shop's nodes and wires them to their controls, which hold pointers to the labels,
 * images and buttons that change. BuildShop sets the order: the data component, the shop panel,
 * then the bottom bar, whose button opens that panel, and last the multi-drill offer. Store cells
 * and quick-buy buttons are handed to the controls as factory functions rather than as finished
 * nodes. Taps run back through lambdas that capture the control or the cell.
 */
#include "scene/ShopScreen.h"

#include "ads/ADControlDummy.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Widgets.h"
#include "media/AudioSourcePool.h"
#include "scene/Component.h"
#include "scene/NodeHelpers.h"
#include "scene/PanelFrame.h"
#include "ui/Layout.h"
#include "shop/DrillBuyBtn.h"
#include "shop/DrillBuyControl.h"
#include "shop/DrillStoreCell.h"
#include "shop/DrillStoreControl.h"
#include "shop/DrillStoreData.h"
#include "shop/MultiDrillPurchaseControl.h"
#include "shop/StoreToggleBtn.h"
#include "text/TextUnit.h"
#include "ui/UIAnimTween.h"
#include "ui/VxLabel.h"

using engine::Button;
using engine::Color;
using engine::Image;
using engine::Node;
using engine::TextAlign;
using engine::Vec2;

namespace scenes {
namespace {

// ---- the shop panel

std::unique_ptr<DrillStoreCell> MakeStoreCell() {
  // The lambda and the buttons use the raw pointer c; it stays valid after the return because
  // moving the unique_ptr does not move the cell.
  auto cell = std::make_unique<DrillStoreCell>();
  DrillStoreCell* c = cell.get();
  c->size = {600, DrillStoreControl::kCellSize};
  Plate(c, "card", {584, 232}, {0, 0}, Color::Rgb(0xe9dcc0), 24);
  Picture(c, "frame", "art/cell.svg", {190, 190}, {-190, 0});
  c->DrillImage = Picture(c, "drill", "", {168, 168}, {-190, -2});
  auto* badge = Picture(c, "badge", "art/level_badge.svg", {58, 58}, {-118, 70});
  VxLabel* lv = Label(badge, "lv", 26, {58, 58}, {0, 1});
  // The longest names (Japanese ones) shrink to fit.
  c->DrillNameLabel = Label(c, "name", 28, {360, 48}, {100, -72}, {.colour = kInk, .align = TextAlign::Left, .outline = false, .fit = true});
  Picture(c, "earnCoin", "art/coin.svg", {36, 36}, {-62, -24});
  c->DrillEarnLabel = Label(c, "earning", 28, {320, 40}, {124, -24}, {.colour = Color::Rgb(0x7a5210), .align = TextAlign::Left, .outline = false, .fit = true});

  // One handler serves all four buttons, so the cell itself has to know which kind of purchase is
  // on offer when PurchaseBtnClicked runs.
  auto buy = [c] { c->PurchaseBtnClicked(); };
  const Vec2 btnPos{118, 58};
  const Vec2 btnSize{290, 100};

  // The four buttons share one place and size, so no more than one should be active at a time.
  auto* gold = TapButton(c, "gold", "art/button_green.svg", btnSize, btnPos, buy);
  c->GoldBtnImage = gold;
  c->GoldImage = Picture(gold, "coin", "art/coin.svg", {52, 52}, {-100, -3});
  c->GoldAmountLabel = Label(gold, "price", 34, {200, 60}, {24, -3}, {.fit = true});
  // A child of the gold button, so the sale tag disappears with it when another button takes its
  // place.
  auto* sale = Plate(gold, "sale", {118, 38}, {104, -52}, Color::Rgb(0xe0343a), 12);
  c->SaleObject = sale;
  c->SaleLabel = Label(sale, "text", 22, {118, 34}, {0, 0}, {.fit = true});

  auto* gem = TapButton(c, "fairystone", "art/button_blue.svg", btnSize, btnPos, buy);
  c->FairystoneBtnImage = gem;
  c->FairystoneImg = Picture(gem, "gem", "art/gem.svg", {56, 56}, {-100, -3});
  c->FairystoneAmountLabel = Label(gem, "price", 34, {200, 60}, {24, -3}, {.fit = true});

  auto* locked = TapButton(c, "locked", "art/button_grey.svg", btnSize, btnPos, buy);
  Picture(locked, "lock", "art/lock.svg", {56, 56}, {0, -4});

  // The countdown below is placed relative to this button: {-190, -2} minus {118, 58} is {-308,
  // -60}, which lands on the middle of the drill's picture.
  auto* ad = TapButton(c, "ad", "art/button_yellow.svg", btnSize, btnPos, buy);
  auto* adIcon = Picture(ad, "icon", ADControlDummy::IconSprite(), {62, 62}, {-96, -3});
  Label(ad, "text", 30, {200, 60}, {28, -3}, TextKey{"freeDrill"});
  // On the drill's picture: the card has no room under its button.
  AdCountdown(ad, Vec2{-190, -2} - btnPos, 36);
  c->AdImages = {ad, adIcon};

  // All four start hidden; a fresh cell shows no button until the code that fills it activates
  // one.
  c->BtnObjects = {gold, gem, locked, ad};
  for (Node* b : c->BtnObjects) b->SetActive(false);
  c->LevelLabel = lv;
  return cell;
}

DrillStoreControl* BuildShopPanel(Node* root) {
  auto* panel = root->Add<DrillStoreControl>();
  PanelFrame f = MakeFrame(panel, {660, 1080}, {360, 650}, "");
  // The shop's title is its one tab.
  auto* tab = f.box->Add<StoreToggleBtn>("tab", Vec2{300, 100});
  tab->localPosition = {0, -468};
  tab->BtnSprite = {"art/button_grey.svg", "art/button_yellow.svg"};
  auto* tabText = Label(tab, "label", 40, {280, 80}, {0, -4}, TextKey{"shop"});
  tab->BtnText = tabText;
  // Text and shadow are the same label; there is no separate shadow node.
  tab->TextShadow = tabText;
  tab->isOn = true;
  tab->onClick.Add([] { AudioSourcePool::AudioPlay(SfxEffect::popup); });
  CloseCross(panel, f.box);

  auto* purse = Plate(f.box, "purse", {560, 64}, {0, -380}, Color::Rgb(0x24304f), 32);
  Picture(purse, "coin", "art/coin.svg", {48, 48}, {-240, 0});
  panel->GoldLabel = Label(purse, "gold", 30, {200, 50}, {-110, 0}, {.colour = kGoldInk, .align = TextAlign::Left, .fit = true});
  Picture(purse, "gem", "art/gem.svg", {48, 48}, {60, 0});
  panel->GemLabel = Label(purse, "gem", 28, {160, 50}, {170, 0}, {.colour = kGemInk, .align = TextAlign::Left, .fit = true});

  auto* list = f.box->Add<engine::RecyclingList>("list", Vec2{600, 830});
  list->localPosition = {0, 85};
  panel->scroller = list;
  panel->cellTemplate = MakeStoreCell;
  tab->ToggledObject = list;
  // Applied only now, after ToggledObject is set, so that the tab's state can reach the list;
  // earlier there would be no list to switch.
  tab->SetOn(tab->isOn);
  return panel;
}

// ---- the bottom bar

std::unique_ptr<DrillBuyBtn> MakeBuyButton() {
  auto b = std::make_unique<DrillBuyBtn>("button", Vec2{164, 164});
  b->sprite = "art/cell.svg";
  b->pressScale = 0.94f;
  b->DrillImage = Picture(b.get(), "drill", "", {112, 112}, {0, -22});
  auto* badge = Picture(b.get(), "badge", "art/level_badge.svg", {42, 42}, {54, -56});
  b->LevelLabel = Label(badge, "lv", 20, {42, 42}, {0, 1});
  auto* pill = Picture(b.get(), "pill", "art/button_green.svg", {156, 58}, {0, 52});
  b->PillImage = pill;
  b->GoldImage = Picture(pill, "coin", "art/coin.svg", {34, 34}, {-52, -2});
  b->GoldAmountLabel = Label(pill, "price", 26, {110, 44}, {14, -2}, {.fit = true});
  // Same size and place as the price pill, which it covers when shown. The advert icon is a child
  // of the button, not of this pill, so hiding the pill leaves the icon: the two must be switched
  // together, as they are at the end.
  auto* free = Picture(b.get(), "free", "art/button_yellow.svg", {156, 58}, {0, 52});
  Label(free, "text", 19, {104, 44}, {20, -2}, TextKey{"freeDrill"});
  // Relative to the pill: 52 - 74 = -22, the height at which the drill's picture is centred.
  AdCountdown(free, {0, -74}, 30);  // on the drill's picture
  b->freeText = free;
  b->adIcon = Picture(b.get(), "ad", ADControlDummy::IconSprite(), {36, 36}, {-56, 52});
  b->adIcon->SetActive(false);
  free->SetActive(false);
  return b;
}

DrillBuyControl* BuildBottomBar(Node* bar, DrillStoreControl* shop) {
  auto* shopBtn = TapButton(bar, "shop", "art/icon_shop.svg", {112, 112}, {-280, -14}, [shop] { shop->Show(); });
  Label(shopBtn, "label", 26, {140, 36}, {0, 70}, TextKey{"shop"});
  // The badge sits in the bar, but the shop panel's control holds it, which is one reason the
  // panel must be built first.
  shop->FreeDrillBadge = Picture(shopBtn, "badge", "art/badge.svg", {34, 34}, {42, -42});

  auto* view = bar->Add<engine::ScrollView>("buy", Vec2{180, 170});
  view->localPosition = {-110, 0};
  auto* control = bar->Add<DrillBuyControl>();
  control->scrollView = view;
  control->contentParent = view->content();
  // The pitch, the snap step and the view's height are all 170, so a settled strip shows one 164
  // high button. Change the three together.
  control->buttonPitch = 170;
  view->snapStep = 170;
  control->buttonTemplate = MakeBuyButton;
  control->TopArrow = TapButton(bar, "buyUp", "art/arrow_up.svg", {56, 56}, {8, -44}, [control] {
    AudioSourcePool::AudioPlay(SfxEffect::popup);
    control->Page(1);
  });
  control->BottomArrow = TapButton(bar, "buyDown", "art/arrow_down.svg", {56, 56}, {8, 44}, [control] {
    AudioSourcePool::AudioPlay(SfxEffect::popup);
    control->Page(-1);
  });
  control->TopArrow->SetActive(false);
  control->BottomArrow->SetActive(false);
  return control;
}

// ---- the multi-drill offer

MultiDrillPurchaseControl* BuildMultiDrillPanel(Node* root) {
  auto* panel = root->Add<MultiDrillPurchaseControl>();
  PanelFrame f = MakeFrame(panel, {580, 640}, {360, 620}, TextKey{"freeDrill"});
  CloseCross(panel, f.box);
  Picture(f.box, "glow", "art/burst.svg", {300, 300}, {0, -40});
  panel->DrillImage = Picture(f.box, "drill", "", {220, 220}, {0, -40});
  panel->DrillCountLabel = Label(f.box, "count", 64, {200, 80}, {120, 60}, {.colour = kGoldInk, .fit = true});
  auto* ad = TapButton(f.box, "ad", "art/button_yellow.svg", {330, 110}, {0, 210}, [panel] { panel->AdShowBtnClicked(); });
  auto* icon = Picture(ad, "icon", ADControlDummy::IconSprite(), {66, 66}, {-110, -3});
  Label(ad, "label", 32, {230, 70}, {30, -3}, TextKey{ADControlDummy::ButtonKey()});
  // The button is 110 high, so 73 puts the countdown's middle 18 below its lower edge.
  AdCountdown(ad, {0, 73});
  panel->AdImages = {ad, icon};
  return panel;
}

}  // namespace

ShopScene BuildShop(Node* root, Node* data) {
  ShopScene out;
  data->Add<Component<DrillStoreData>>("DrillStoreData");

  DrillStoreControl* shop = BuildShopPanel(root);
  Node* bar = root->Find("bottombar");
  // The strip's control is not passed on to the caller; the tutorial reaches it through
  // DrillBuyControl::current.
  BuildBottomBar(bar, shop);
  MultiDrillPurchaseControl* multi = BuildMultiDrillPanel(root);
  out.panels = {shop, multi};
  return out;
}

}  // namespace scenes
