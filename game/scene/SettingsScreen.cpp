#include "scene/SettingsScreen.h"

#include "engine/scene/App.h"
#include "engine/scene/Widgets.h"
#include "scene/GameScenes.h"
#include "scene/NodeHelpers.h"
#include "scene/PanelFrame.h"
#include "settings/SettingsControl.h"
#include "ui/VxLabel.h"

using engine::Color;
using engine::Node;
using engine::TextAlign;
using engine::Vec2;

namespace scenes {
namespace {

constexpr Color kNoteInk = Color::Rgb(0x6b5640);
constexpr float kLeft = -290;                 // where the row captions start
// The language names are in their own scripts whatever the language in effect: one font has
// them all.
constexpr const char* kAllScriptsFont = "fonts/wqy-microhei.ttc";

// Always the dark ink without an outline; a caller that wants another colour sets it on the label
// afterwards, as the notes do with kNoteInk.
TextStyle Dark(TextAlign align = TextAlign::Left, bool bold = true) { return {.colour = kInk, .align = align, .outline = false, .bold = bold}; }

// A caption on the left and an on/off button on the right.
SettingsControl::Switch SwitchRow(Node* box, const std::string& name, float y, const char* caption, std::function<void()> action) {
  // The children are placed relative to the row, so y moves them together. The caption spans -290
  // to 110 and the button 110 to 280, so they meet without overlapping.
  auto* row = box->Add<Node>(name);
  row->localPosition = {0, y};
  Label(row, "caption", 30, {400, 60}, {kLeft + 200, 0}, TextKey{caption}, Dark());
  auto* button = TapButton(row, "toggle", "art/button_green.svg", {170, 76}, {195, 0}, std::move(action));
  VxLabel* state = Label(button, "label", 30, {150, 60}, {0, -3}, TextKey{"on"});
  // The order here must match the fields of Switch: the button first, then the label inside it.
  return {button, state};
}

engine::Button* ChoiceButton(Node* parent, const std::string& name, Vec2 size, Vec2 pos, const std::string& caption, float fontSize,
                             const std::string& font, std::function<void()> action) {
  auto* b = TapButton(parent, name, "art/button_grey.svg", size, pos, std::move(action));
  // A plain Text instead of a Label, because the caption is literal and needs a font of its own.
  // Its area is a little smaller than the button: 112 by 70 gives 104 by 60.
  auto* t = b->Add<engine::Text>("label", caption, fontSize);
  t->size = {size.x - 8, size.y - 10};
  t->localPosition = {0, -2};
  t->font = font;
  t->color = Color::White();
  t->outline = 2;
  t->outlineColor = Color(0, 0, 0, 0.6f);
  return b;
}

}  // namespace

UIPanelBack* BuildSettings(Node* root) {
  auto* panel = root->Add<SettingsControl>();
  PanelFrame f = MakeFrame(panel, {660, 1150}, {360, 650}, TextKey{"settingsTitle"});
  CloseCross(panel, f.box);
  Node* box = f.box;

  panel->SfxSwitch = SwitchRow(box, "sfx", -410, "soundEffects", [panel] { panel->SfxBtnClicked(); });
  panel->MusicSwitch = SwitchRow(box, "music", -316, "music", [panel] { panel->MusicBtnClicked(); });
  panel->EnergySwitch = SwitchRow(box, "energy", -222, "energySave", [panel] { panel->EnergyBtnClicked(); });
  Label(box->Find("energy"), "note", 20, {560, 30}, {kLeft + 280, 48}, TextKey{"energyNote"}, Dark(TextAlign::Left, false))->color = kNoteInk;

  auto* language = box->Add<Node>("language");
  language->localPosition = {0, -100};
  Label(language, "caption", 30, {560, 50}, {kLeft + 280, 0}, TextKey{"language"}, Dark());
  float x = -236;
  for (auto [local, name] : SettingsControl::kLanguages) {
    std::string id(EnumParser::Name(local));
    Local l = local;
    auto* b = ChoiceButton(language, id, {112, 70}, {x, 66}, name, 21, kAllScriptsFont, [panel, l] { panel->LanguageBtnClicked(l); });
    panel->LanguageButtons.emplace_back(local, b);
    x += 118;
  }

  auto* notation = box->Add<Node>("notation");
  notation->localPosition = {0, 60};
  Label(notation, "caption", 30, {300, 60}, {kLeft + 150, 0}, TextKey{"numberNotation"}, Dark());
  panel->LettersButton = ChoiceButton(notation, "letters", {136, 70}, {76, 0}, "12.345K", 24, "fonts/DejaVuSans-Bold.ttf",
                                      [panel] { panel->NotationBtnClicked(NumberFormat::Notation::Letters); });
  panel->ScientificButton = ChoiceButton(notation, "scientific", {136, 70}, {220, 0}, "1.23e4", 24, "fonts/DejaVuSans-Bold.ttf",
                                         [panel] { panel->NotationBtnClicked(NumberFormat::Notation::Scientific); });

  auto* move = box->Add<Node>("move");
  move->localPosition = {0, 160};
  Plate(move, "line", {580, 4}, {0, -38}, Color::Rgb(0xc9b48f), 2);
  Label(move, "caption", 30, {560, 50}, {kLeft + 280, 0}, TextKey{"moveGame"}, Dark());
  VxLabel* explain = Label(move, "explain", 20, {580, 100}, {0, 82}, TextKey{"moveExplain"}, Dark(TextAlign::Left, false));
  explain->wrap = true;
  explain->color = kNoteInk;
  CaptionButton(box, "export", "art/button_blue.svg", {260, 88}, {-140, 346}, TextKey{"exportCode"}, [panel] { panel->ExportBtnClicked(); });
  CaptionButton(box, "import", "art/button_yellow.svg", {260, 88}, {140, 346}, TextKey{"importCode"}, [panel] { panel->ImportBtnClicked(); });
  auto* code = Plate(box, "code", {590, 50}, {0, 422}, Color::Rgb(0x24304f), 12);
  panel->CodeLabel = Label(code, "text", 17, {570, 40}, {0, 0}, {.colour = Color::Rgb(0xcfe3ff), .outline = false, .bold = false, .fit = true});
  panel->StatusLabel = Label(box, "status", 19, {590, 60}, {0, 478}, Dark(TextAlign::Center, false));
  panel->StatusLabel->wrap = true;

  panel->RestartGame = [] {
    // The whole start again, from the loading scene, on the file the import wrote.
    if (auto* app = engine::App::current) app->LoadScene(kLoading);
  };

  // The way in: a gear at the right end of the top bar. A raycaster of its own, it answers
  // during the first-play tutorial too: a player moving to this machine brings the save code
  // in before the lesson is over. The panel holds nothing a lesson depends on.
  if (Node* bar = root->Find("topbar")) {
    TapButton(bar, "settings", "art/gear.svg", {64, 64}, {324, 0}, [panel] { panel->Show(); })->raycaster = true;
  }
  return panel;
}

}  // namespace scenes
