/*
 * Builds the upgrade panel with its two cards, the achievement panel with its recycled list, and
 * the two bottom-bar buttons that open them. The builders store pointers to labels, gauges and
 * buttons in the cell and panel fields, and taps go back to the cell or panel through small
 * lambdas. BuildProgress adds the data components first, then the panels, then the buttons,
 * because the buttons capture the panel pointers. The bottom bar must already be in the tree.
 */
#include "scene/ProgressScreen.h"

#include "bonus/AchievementData.h"
#include "bonus/AchievementUICell.h"
#include "bonus/AchievementUIControl.h"
#include "bonus/OtherUICell.h"
#include "bonus/OthersData.h"
#include "bonus/OthersStaticData.h"
#include "bonus/OthersUIControl.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Widgets.h"
#include "scene/Component.h"
#include "scene/NodeHelpers.h"
#include "scene/PanelFrame.h"
#include "ui/Layout.h"
#include "ui/VxLabel.h"

using engine::Color;
using engine::Node;
using engine::TextAlign;
using engine::Vec2;

namespace scenes {
namespace {

constexpr Color kCard = Color::Rgb(0xe9dcc0);

// ---- the upgrade view

OtherUICell* BuildUpgradeCell(Node* parent, const char* name, bool sale, const char* icon, float y) {
  auto* cell = parent->Add<OtherUICell>(name);
  cell->localPosition = {0, y};
  // Tells the two otherwise identical cards apart: true for the sale card, false for the rest-time
  // card.
  cell->isSaleLv = sale;
  Plate(cell, "card", {540, 250}, {0, 0}, kCard, 24);
  Picture(cell, "frame", "art/cell.svg", {150, 150}, {-180, -10});
  cell->IconImage = Picture(cell, "icon", icon, {120, 120}, {-180, -12});
  cell->ExplainLabel = Label(cell, "text", 26, {356, 96}, {84, -58}, {.colour = kInk, .align = TextAlign::Left, .outline = false});
  cell->ExplainLabel->wrap = true;
  // The handler keeps a plain pointer to the cell, which holds as long as the button does because
  // the button is a child of that cell.
  auto* buy = TapButton(cell, "buy", "art/button_green.svg", {300, 96}, {90, 56}, [cell] { cell->UpgradeBtnClicked(); });
  cell->BtnImage = buy;
  cell->PriceCoin = Picture(buy, "coin", "art/coin.svg", {48, 48}, {-106, -3});
  cell->BuyBtnLabel = Label(buy, "price", 34, {200, 60}, {22, -3}, {.fit = true});
  return cell;
}

OthersUIControl* BuildUpgradePanel(Node* root) {
  auto* panel = root->Add<OthersUIControl>();
  PanelFrame f = MakeFrame(panel, {620, 700}, {360, 620}, TextKey{"upgrade"});
  CloseCross(panel, f.box);
  // Cards 250 high with centres 270 apart, leaving a gap of 20. A braced list is evaluated left to
  // right, so the sale card is also added to the box first.
  panel->cells = {BuildUpgradeCell(f.box, "sale", true, "art/icon_sale.svg", -100),
                  BuildUpgradeCell(f.box, "restTime", false, "art/icon_resttime.svg", 170)};
  return panel;
}

// ---- the achievement panel

std::unique_ptr<AchievementUICell> MakeQuestCell() {
  // Makes one complete, unattached list cell and hands its ownership to the caller. The children
  // and the claim handler use the plain pointer, which stays good after the unique_ptr is moved
  // out because the cell itself does not move.
  auto cell = std::make_unique<AchievementUICell>();
  AchievementUICell* c = cell.get();
  // The height comes from the control's constant, but the card below is a fixed 90 high; check
  // both when changing either.
  c->size = {580, AchievementUIControl::kCellSize};
  Plate(c, "card", {564, 90}, {0, 0}, kCard, 18);
  Picture(c, "frame", "art/cell.svg", {80, 80}, {-234, 0});
  c->DrillImage = Picture(c, "drill", "", {68, 68}, {-234, -1});
  c->TitleLabel = Label(c, "title", 24, {310, 34}, {-31, -20}, {.colour = kInk, .align = TextAlign::Left, .outline = false});
  // Positions are centres, so 226 wide at -73 spans -186 to 40. The left edge matches the title's
  // (310 wide at -31), and the count label starts at 42, just past the gauge's end.
  c->ProgressBar = Gauge(c, "progress", {226, 22}, {-73, 20}, Color::Rgb(0x7be35a));
  c->ProgressLabel = Label(c, "count", 22, {80, 30}, {82, 20}, {.colour = kInk, .align = TextAlign::Left, .outline = false, .fit = true});
  c->RewardImage = Picture(c, "gem", "art/gem.svg", {42, 42}, {150, -16});
  c->RewardCountLabel = Label(c, "reward", 24, {70, 30}, {150, 22}, {.colour = Color::Rgb(0xc03fa6), .outline = false, .fit = true});
  c->ClaimBtn = TapButton(c, "claim", "art/button_grey.svg", {104, 58}, {226, 0}, [c] { c->GetBtnClicked(); });
  Label(c->ClaimBtn, "label", 22, {100, 50}, {0, -2}, TextKey{"claim"});
  return cell;
}

AchievementUIControl* BuildAchievementPanel(Node* root) {
  auto* panel = root->Add<AchievementUIControl>();
  PanelFrame f = MakeFrame(panel, {640, 640}, {360, 600}, TextKey{"questBtn"});
  CloseCross(panel, f.box);
  auto* list = f.box->Add<engine::RecyclingList>("list", Vec2{580, 440});
  list->localPosition = {0, 50};
  panel->scrollView = list;
  // The function itself is handed over, not a finished cell, so a new cell can be made with each
  // call.
  panel->cellTemplate = MakeQuestCell;
  auto* empty = Label(f.box, "empty", 30, {540, 60}, {0, 40}, TextKey{"questAllDone"}, {.colour = kInk, .outline = false});
  // Starts hidden, as it lies over the list's area and would otherwise be drawn across the cells.
  empty->SetActive(false);
  panel->EmptyLabel = empty;

  // The claim's token rises over the panel.
  auto* token = panel->Add<Node>("claimToken");
  token->sortingLayer = layout::kLayerPanel;
  // Hung on the panel rather than the box, and given its own order within the panel layer.
  token->sortingOrder = 10;
  Picture(token, "gem", "art/gem.svg", {64, 64}, {-34, 0});
  panel->ClaimTokenLabel = Label(token, "amount", 40, {120, 56}, {40, 0}, {.colour = kGemInk, .align = TextAlign::Left, .fit = true});
  panel->ClaimToken = token;
  return panel;
}

// ---- the bottom bar

void BuildButtons(Node* bar, OthersUIControl* upgrades, AchievementUIControl* quests) {
  auto* up = TapButton(bar, "upgrade", "art/icon_upgrade.svg", {96, 96}, {92, -14}, [upgrades] { upgrades->Show(true); });
  Label(up, "label", 19, {112, 30}, {0, 62}, TextKey{"upgrade"});
  auto* ach = TapButton(bar, "achievement", "art/icon_achievement.svg", {96, 96}, {196, -14}, [quests] { quests->Show(); });
  Label(ach, "label", 19, {112, 30}, {0, 62}, TextKey{"questBtn"});
  // The badge is a child of the bar's button but is kept by the achievement panel, which can thus
  // reach it although it lies outside the panel's own tree.
  quests->Badge = Picture(ach, "badge", "art/badge.svg", {32, 32}, {36, -36});
}

}  // namespace

ProgressScene BuildProgress(Node* root, Node* data) {
  data->Add<Component<AchievementData>>("AchievementData");
  data->Add<Component<OthersStaticData>>("OthersStaticData");
  data->Add<Component<OthersData>>("OthersData");
  OthersUIControl* upgrades = BuildUpgradePanel(root);
  AchievementUIControl* quests = BuildAchievementPanel(root);
  // The bar is looked up by its node name, so renaming it, or calling this before the main scene
  // has built it, would leave the buttons without a parent.
  BuildButtons(root->Find("bottombar"), upgrades, quests);
  // The inner braces fill the scene's panel list, in the order in which the main scene appends
  // them to the panel stack.
  return {{upgrades, quests}};
}

}  // namespace scenes
