#include "scene/MainScreen.h"

#include "ads/ADControlDummy.h"
#include "balance/DrillStaticData.h"
#include "balance/FormulaData.h"
#include "balance/LvStaticData.h"
#include "balance/StageStaticData.h"
#include "board/FieldDropObject.h"
#include "board/MergeBoxShowControl.h"
#include "board/MergeBoxShowObject.h"
#include "board/MergeBaseCell.h"
#include "board/MergeControl.h"
#include "board/MergeObject.h"
#include "board/TrashControl.h"
#include "drills/BackgroundScroll.h"
#include "drills/BackgroundScrollObject.h"
#include "drills/BackgroundScrollSky.h"
#include "drills/CurrencyData.h"
#include "drills/DrillContainer.h"
#include "drills/DrillControl.h"
#include "drills/DrillData.h"
#include "drills/DrillImageContainer.h"
#include "drills/FieldStrata.h"
#include "drills/LvData.h"
#include "drills/StageData.h"
#include "engine/scene/Widgets.h"
#include "media/AudioSourcePool.h"
#include "persistence/DataSaveBinary.h"
#include "persistence/DataSaveJson.h"
#include "persistence/SaveData.h"
#include "scene/BonusScreen.h"
#include "scene/Component.h"
#include "scene/EffectsScreen.h"
#include "scene/GameState.h"
#include "scene/GameWiring.h"
#include "scene/MilestoneScreen.h"
#include "scene/NodeHelpers.h"
#include "scene/ProgressScreen.h"
#include "scene/RestTimeScreen.h"
#include "ui/Layout.h"
#include "scene/SettingsScreen.h"
#include "scene/ShopScreen.h"
#include "scene/TutorialScreen.h"
#include "shop/DrillBuyControl.h"
#include "shop/DrillStoreData.h"
#include "startup/GameControl.h"
#include "startup/GameTimer.h"
#include "startup/Loading.h"
#include "startup/MainController.h"
#include "startup/SaveStoreHooks.h"
#include "startup/VxGameControl.h"
#include "startup/VxMainControl.h"
#include "text/Localize.h"
#include "text/TextParser.h"
#include "text/TextUnit.h"
#include "hud/MainUIControl.h"
#include "hud/NextLvDrillData.h"
#include "net/TamperReportSender.h"
#include "net/TimeStamp.h"
#include "net/WebAccess.h"
#include "ui/PopUp.h"
#include "ui/UIPanelControl.h"
#include "ui/VxLabel.h"
#include "ui/VxToastMessage.h"
#include "values/GameData.h"

#include <fmt/format.h>

#include <cmath>

using engine::Color;
using engine::Image;
using engine::Node;
using engine::Slider;
using engine::TextAlign;
using engine::Vec2;

namespace scenes {
namespace {

// Board geometry: five columns, three rows of cells.
constexpr Vec2 kBoardCentre{360, 850};
constexpr float kCellPitch = 132;
constexpr float kCellRows[] = {752, 884, 1016};
constexpr float kCellColumns[] = {96, 228, 360, 492, 624};
constexpr Vec2 kFieldCentre{360, 360};
// How far a working drill stands below its row: its bit reaches into the hole.
constexpr float kDrillSink = 13;
// Effect pools: drills starting at once, merges within the burst's 0.35 s, orbs within their 1 s flight.
constexpr int kStartEffects = 3;
constexpr int kMergeBursts = 5;
constexpr int kExpOrbs = 10;

Vec2 CellPosition(int cell) { return {kCellColumns[cell % 5], kCellRows[cell / 5]}; }

void BuildTopBar(Node* root, LvData& lv, MainUIControl& main, Node*& expTarget) {
  auto* bar = root->Add<Node>("topbar");
  bar->localPosition = layout::kTopBar.Center();
  Picture(bar, "back", "art/topbar.svg", {720, 120}, {0, 0});
  auto* badge = Picture(bar, "level", "art/level_badge.svg", {86, 86}, {-306, 0});
  lv.LvLabel = Label(badge, "label", 34, {80, 80}, {0, 2});
  auto* exp = Gauge(bar, "exp", {190, 30}, {-160, -8}, Color::Rgb(0x7be35a));
  lv.ExpGauge = exp;
  lv.ExpGaugeText = Label(bar, "expText", 24, {190, 30}, {-160, 30});
  expTarget = exp;
  Picture(bar, "coin", "art/coin.svg", {54, 54}, {-32, 0});
  // Room for the longest amount ("123.456ae", "1.23e45").
  main.GoldLabel = Label(bar, "gold", 28, {172, 50}, {72, 0}, {.align = TextAlign::Left, .fit = true});
  main.GoldLabel->color = Color::Rgb(0xffe27a);
  Picture(bar, "gem", "art/gem.svg", {48, 48}, {184, 0});
  // Narrower than the gold: the settings gear takes the right end.
  main.GemLabel = Label(bar, "gem", 22, {88, 50}, {252, 0}, {.align = TextAlign::Left, .fit = true});
  main.GemLabel->color = Color::Rgb(0xffb8e6);
}

void BuildField(Node* root, DrillContainer*& container, StageData& stage, MainUIControl& main) {
  container = root->Add<DrillContainer>();
  container->localPosition = kFieldCentre;
  auto* view = container->Add<Node>("view");
  view->size = {layout::kField.w, layout::kField.h};
  view->clipChildren = true;
  auto rel = [](float canvasY) { return canvasY - kFieldCentre.y; };
  auto* strata = container->Add<FieldStrata>();
  // The ground is one scrolling column of soil layers below the surface (sky and grass); the
  // strata give the layers their art.
  auto* scroll = view->Add<BackgroundScroll>();
  scroll->columnTop = rel(530);
  scroll->viewTop = -layout::kField.h / 2;
  scroll->unit = DrillControl::kUnit;
  for (int i = 0; i < BackgroundScrollObject::spriteCount; ++i) {
    auto* layer = scroll->Add<BackgroundScrollObject>(i, Vec2{720, 400});
    layer->sprite = FieldStrata::LayerSprite(0, i);
    scroll->ScrollObjects.push_back(layer);
    strata->layers.push_back(layer);
  }
  auto* sky = scroll->Add<BackgroundScrollSky>();
  Picture(sky, "sky", "art/sky.svg", {720, 400}, {0, rel(30)});
  Picture(sky, "ground", "art/ground_top.svg", {720, 400}, {0, rel(330)});
  sky->height = scroll->viewTop - scroll->columnTop;  // the grass's lower edge at the field's top
  scroll->skyObject = sky;
  strata->surface = {sky};

  auto* drop = container->Add<FieldDropObject>(Vec2{layout::kField.w, layout::kField.h});
  (void)drop;

  const float rows[] = {rel(336), rel(488)};
  const float columns[] = {-276, -138, 0, 138, 276};
  for (int i = 0; i < FormulaData::MaxDrillCountField; ++i) {
    Vec2 p{columns[i % 5], rows[i / 5]};
    Picture(container, ("hole" + std::to_string(i)).c_str(), "art/drill_slot.svg", {130, 52}, p + Vec2{0, 54});
    auto* dust = Picture(container, ("dust" + std::to_string(i)).c_str(), "art/burst.svg", {110, 110}, {});
    dust->color = Color::Rgb(0xb98a5a, 0);
    dust->SetActive(false);
    container->drillEffects.push_back(dust);
  }
  for (int i = 0; i < FormulaData::MaxDrillCountField; ++i) {
    auto* slot = container->Add<DrillControl>(i);
    // Low enough that the bit goes into the hole, behind the rim's front drawn over it.
    slot->localPosition = {columns[i % 5], rows[i / 5] + kDrillSink};
    container->drillObjects.push_back(slot);
  }
  for (int i = 0; i < FormulaData::MaxDrillCountField; ++i) {
    Vec2 p{columns[i % 5], rows[i / 5]};
    Picture(container, ("rim" + std::to_string(i)).c_str(), "art/drill_slot_front.svg", {130, 52}, p + Vec2{0, 54});
  }
  for (int i = 0; i < kStartEffects; ++i) {
    auto* fx = Picture(container, ("startFx" + std::to_string(i)).c_str(), "art/burst.svg", {120, 120}, {});
    fx->SetActive(false);
    container->drillShowEffects.push_back(fx);
  }

  // Stage, earnings and slots.
  stage.DepthLabel = Label(container, "stageLabel", 26, {300, 36}, {-200, rel(140)}, {.align = TextAlign::Left, .fit = true});
  stage.StageGauge = Gauge(container, "stageGauge", {260, 20}, {-220, rel(172)}, Color::Rgb(0xffc93a));
  main.GoldEarningPerSecLabel = Label(container, "perSec", 28, {300, 40}, {200, rel(144)}, {.align = TextAlign::Right, .fit = true});
  main.GoldEarningPerSecLabel->color = Color::Rgb(0xffe27a);
  container->canSetDrillLabel = Label(container, "slots", 26, {90, 34}, {-300, rel(588)});
  container->segmentStartX = -230;
  container->segmentPitch = 50;
  for (int i = 0; i < FormulaData::MaxDrillCountField; ++i) {
    auto* seg = container->Add<Image>("segment" + std::to_string(i), "", Vec2{44, 16});
    seg->localPosition = {-220 + 50.f * static_cast<float>(i), rel(588)};
    seg->cornerRadius = 6;
    seg->raycastTarget = false;
    container->drillCountImages.push_back(seg);
  }
}

void BuildBoard(Node* root, MergeControl*& board, NextLvDrillData& next, Node* expTarget) {
  auto* back = Picture(root, "boardBack", "", {700, 472}, {360, 852});
  back->color = Color::Rgb(0x2b2f44);
  back->cornerRadius = 26;
  // Under every cell its locked look; a tap on it (the cell hidden) says when it opens.
  for (int c = 0; c < FormulaData::MaxDrillCountCell; ++c) {
    TapButton(root, "locked" + std::to_string(c), "art/cell_locked.svg", {124, 124}, CellPosition(c),
              [c] { MergeControl::current->LockedCellTapped(c); });
  }

  board = root->Add<MergeControl>();
  board->localPosition = kBoardCentre;
  for (int c = 0; c < FormulaData::MaxDrillCountCell; ++c) {
    auto* cell = board->Add<MergeBaseCell>(c);
    cell->localPosition = CellPosition(c) - kBoardCentre;
    board->cells.push_back(cell);
  }
  board->mergeObjectParent = board->Add<Node>("pool");
  // One piece per drill record: no more drills than records can be on the board.
  for (int i = 0; i < FormulaData::MaxDrillCountCell; ++i) board->allMergeObjects.push_back(board->mergeObjectParent->Add<MergeObject>(i));
  for (int i = 0; i < kMergeBursts; ++i) {
    auto* burst = Picture(board, ("burst" + std::to_string(i)).c_str(), "art/burst.svg", {190, 190}, {});
    burst->sortingLayer = layout::kLayerUIEffect;
    burst->SetActive(false);
    board->MergeCellEffects.push_back(burst);
  }
  for (int i = 0; i < kExpOrbs; ++i) {
    auto* orb = Picture(board, ("orb" + std::to_string(i)).c_str(), "art/exp_orb.svg", {44, 44}, {});
    orb->sortingLayer = layout::kLayerUIEffect;
    orb->SetActive(false);
    board->ExpEffects.push_back(orb);
  }
  // As many falling boxes as cells: every cell can take a boxed drill in the same frame.
  auto* boxes = board->Add<MergeBoxShowControl>();
  for (int i = 0; i < FormulaData::MaxDrillCountCell; ++i) boxes->boxShowObjects.push_back(boxes->Add<MergeBoxShowObject>(i));
  board->ExpPos = expTarget;

  auto* trash = root->Add<TrashControl>();
  trash->localPosition = {70, 652};
  auto* sort = root->Add<engine::Button>("sort", "art/sort.svg", Vec2{84, 84});
  sort->localPosition = {650, 652};
  sort->onClick.Add([] {
    AudioSourcePool::AudioPlay(SfxEffect::popup);
    if (MergeControl::current) MergeControl::current->SortingBtnClicked();
  });
  // Between the next-level gauge and the sort button: how many drills wait for a free cell
  // (hidden while none do); a tap says which.
  auto* queue = TapButton(board, "queue", "art/box_white.svg", {50, 50}, Vec2{577, 646} - kBoardCentre, [] { MergeControl::current->QueueBadgeTapped(); });
  auto* bubble = Plate(queue, "bubble", {36, 26}, {12, -18}, Color::Rgb(0xe0433a), 13);
  board->QueueCountLabel = Label(bubble, "count", 18, {34, 24}, {0, 0}, {.fit = true});
  board->QueueBadge = queue;
  queue->SetActive(false);
  auto* gauge = Gauge(root, "nextLevel", {380, 30}, {360, 646}, Color::Rgb(0x5ed0ff));
  next.NextLvGauge = gauge;
  next.PercentLabel = Label(root, "nextLevelText", 24, {380, 30}, {360, 646});
  // A tap on the gauge says what its figure means; the "?" at its end invites one.
  auto* help = TapButton(root, "nextLevelHelp", "", {380, 34}, {360, 646}, [] {
    AudioSourcePool::AudioPlay(SfxEffect::popup);
    // The figure as the label shows it (one decimal, halves away from zero).
    const double tenths = std::round(static_cast<double>(NextLvDrillData::current->percent()) * 10.0) / 10.0;
    const long long next = DrillData::current->MaxLv() + 1;
    VxToastMessage::ShowMessage(TextUnit::GetText(StringFileName::defaults, "nextPercentExplain", {fmt::format("{:.1f}", tenths), next}));
  });
  help->color = Color{1, 1, 1, 0};
  help->disabledColor = help->color;
  Label(help, "mark", 22, {30, 30}, {174, 0})->SetText("?");
}

void BuildBottomBar(Node* root) {
  auto* bar = root->Add<Node>("bottombar");
  bar->localPosition = layout::kBottomBar.Center();
  Picture(bar, "back", "art/bottombar.svg", {720, 190}, {0, 0});
}

Node* BuildLoadingImage(Node* root) {
  auto* cover = root->Add<Image>("LoadingImage", "art/sky_tall.svg", layout::kCanvas);
  cover->localPosition = layout::kCanvas * 0.5f;
  cover->sortingLayer = layout::kLayerTop;
  Picture(cover, "logo", "art/logo.svg", {560, 187}, {0, -170});
  return cover;
}

}  // namespace

std::unique_ptr<Node> BuildGameScene() {
  auto root = std::make_unique<Node>("game");
  Node* data = root->Add<Node>("data");
  // The save store first: every holder needs it.
  // Its pause and quit saves come from SaveStoreHooks, made last.
  data->Add<Component<DataSaveBinary, false>>("DataSaveBinary");
  data->Add<Component<GameData>>("GameData");
  // The document and JSON stores load and save their own files; no game feature uses them.
  data->Add<SaveData>();
  data->Add<DataSaveJson>();
  root->Add<VxMainControl>();
  auto* dev = root->Add<VxGameControl>();
  auto* gameControl = root->Add<GameControl>();
  root->Add<GameTimer>();
  // The server side: web access, the server clock, the sender of the anti-tamper reports.
  root->Add<WebAccess>();
  root->Add<TimeStamp>();
  root->Add<TamperReportSender>();
  data->Add<Component<Localize>>("Localize");
  data->Add<Component<TextParser>>("TextParser");
  root->Add<AudioSourcePool>();
  auto* panels = root->Add<UIPanelControl>();
  auto* controller = root->Add<MainController>();
  data->Add<Component<DrillImageContainer>>("DrillImageContainer");
  data->Add<Component<DrillStaticData>>("DrillStaticData");
  data->Add<Component<StageStaticData>>("StageStaticData");
  data->Add<Component<LvStaticData>>("LvStaticData");
  auto& stage = data->Add<Component<StageData>>("StageData")->value;
  data->Add<Component<CurrencyData>>("CurrencyData");
  data->Add<Component<DrillData>>("DrillData");
  auto& lv = data->Add<Component<LvData>>("LvData")->value;
  auto* main = root->Add<MainUIControl>();
  auto* next = root->Add<NextLvDrillData>();

  Node* expTarget = nullptr;
  DrillContainer* field = nullptr;
  MergeControl* board = nullptr;
  BuildField(root.get(), field, stage, *main);
  BuildBoard(root.get(), board, *next, nullptr);
  BuildTopBar(root.get(), lv, *main, expTarget);
  board->ExpPos = expTarget;
  BuildBottomBar(root.get());
  BuildEffects(root.get());  // the tick coins and the fairystone burst
  // The advert gate, low: the shop, the bonuses and the milestones all offer adverts.
  root->Add<ADControlDummy>();
  ShopScene shop = BuildShop(root.get(), data);  // the shop's bottom-bar buttons, its panel and offer
  std::vector<UIPanelBack*> milestones = BuildMilestones(root.get(), data);  // the celebrations
  ProgressScene progress = BuildProgress(root.get(), data);  // upgrades and achievements
  UIPanelBack* settings = BuildSettings(root.get());  // the gear in the top bar and its panel
  BonusScene bonus = BuildBonus(root.get());     // double speed, the UFO, free and gold boxes
  BuildTutorial(root.get());                     // the first-play tutorial and its finger

  auto* devLabel = Label(root.get(), "devMode", 20, {80, 28}, {680, 1262});
  devLabel->SetText("DEV");
  devLabel->color = Color::Rgb(0xff5050);
  dev->devObjects.push_back(devLabel);
  gameControl->DevObjects.push_back(devLabel);

  panels->panels.push_back(BuildRestTimePanel(root.get()));
  auto* popup = root->Add<PopUp>();
  panels->panels.push_back(popup);
  panels->panels.insert(panels->panels.end(), shop.panels.begin(), shop.panels.end());
  panels->panels.insert(panels->panels.end(), milestones.begin(), milestones.end());
  panels->panels.insert(panels->panels.end(), progress.panels.begin(), progress.panels.end());
  panels->panels.push_back(settings);
  panels->panels.insert(panels->panels.end(), bonus.panels.begin(), bonus.panels.end());
  root->Add<VxToastMessage>();
  root->Add<Loading>();
  controller->LoadingImage = BuildLoadingImage(root.get());

  WireGame();
  AddGameState(root.get());
  // Last, so that pause and quit save after everything else has recorded its state.
  root->Add<SaveStoreHooks>();
  return root;
}

}  // namespace scenes
