#pragma once
// The settings panel: sound effects and music on or off (stored in the game data, which is
// saved at once when they change), energy saving (a preference, applied at once), the
// language and the number notation (preferences; every text on screen follows at once),
// and moving the game to another machine as a save code: export copies the code to the
// clipboard and writes it to "savecode.txt"; import reads the clipboard (or that file when
// the clipboard is empty), checks the code fully, shows what it holds and asks before it
// replaces the save. The replaced game is kept aside, and the game starts again from its
// loading scene (RestartGame, wired by the scene) so that nothing of the old one is written
// back.
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "engine/scene/Widgets.h"
#include "persistence/BinaryData.h"
#include "text/Local.h"
#include "text/NumberFormat.h"
#include "ui/UIPanelBack.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class VxLabel;

class SettingsControl : public UIPanelBack, public engine::Current<SettingsControl> {
 public:
  // The languages the panel offers (those with texts), each named in its own language.
  static constexpr std::pair<Local, const char*> kLanguages[] = {
      {Local::English, "English"},           {Local::Korean, "한국어"},
      {Local::Japanese, "日本語"},           {Local::ChineseSimplified, "简体中文"},
      {Local::ChineseTraditional, "繁體中文"},
  };
  // How much of a code the panel shows (the whole code is on the clipboard and in the file):
  // its two ends, short enough that a code of average letters keeps the label's size (a code
  // of wide ones shrinks to fit the box).
  static constexpr size_t kShownHead = 32, kShownTail = 10;
  static std::string ShownCode(const std::string& code);

  SettingsControl();

  // ---- the scene's parts
  struct Switch {
    engine::Button* button = nullptr;
    VxLabel* label = nullptr;
  };
  Switch SfxSwitch, MusicSwitch, EnergySwitch;
  std::vector<std::pair<Local, engine::Button*>> LanguageButtons;
  engine::Button* LettersButton = nullptr;
  engine::Button* ScientificButton = nullptr;
  VxLabel* CodeLabel = nullptr;
  VxLabel* StatusLabel = nullptr;
  std::string onSprite = "art/button_green.svg";
  std::string offSprite = "art/button_grey.svg";
  std::string chosenSprite = "art/button_yellow.svg";
  std::string otherSprite = "art/button_grey.svg";
  // Starts the game again once an import has replaced the save.
  std::function<void()> RestartGame;

  void Show();
  void SfxBtnClicked();
  void MusicBtnClicked();
  void EnergyBtnClicked();
  void LanguageBtnClicked(Local language);
  void NotationBtnClicked(NumberFormat::Notation notation);
  void ExportBtnClicked();
  void ImportBtnClicked();
  // The YES of the import confirmation.
  void ConfirmImport();

  static bool SfxOff();
  static bool MusicOff();

  nlohmann::json StateJson() const;

 private:
  void ShowChoices();
  void Say(std::string key, std::vector<std::string> params = {});
  void Refuse(std::string key, std::vector<std::string> params = {});

  std::string code_;       // the last exported code
  std::string status_;     // the key of the last message
  std::string lastFault_;  // why the last import was refused
  std::optional<BinaryData> pending_;
  bool imported_ = false;
  engine::Subscription language_;
};
