#pragma once
// The settings panel played as a player does, through the gear and the panel's buttons; the
// save code carried by the clipboard, as between two machines.
#include "support/GameSteps.h"

#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "text/TextUnit.h"
#include "ui/VxLabel.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace testing_support {

inline std::string DefaultsText(const char* key) { return TextUnit::GetText(StringFileName::defaults, key); }

inline void OpenSettings(ScenarioGame& g) {
  g.Do("tap topbar/settings");
  g.Do("advance 0.4");
  ASSERT_TRUE(g.State()["settings"]["open"]);
}
inline void CloseSettings(ScenarioGame& g) {
  g.Do("tap settingsPanel/box/close");
  g.Do("advance 0.4");
}
// A language button ("Korean", "English", ...) or another control of the panel by its path.
inline void TapSetting(ScenarioGame& g, const std::string& path) {
  g.Do("tap settingsPanel/box/" + path);
  g.Do("advance 0.1");
}
// Export: the code the panel put on the clipboard.
inline std::string ExportCode(ScenarioGame& g) {
  TapSetting(g, "export");
  return engine::Platform::Get().ClipboardText();
}
// Import from the clipboard holding `code`: the pop-up it answers with.
inline nlohmann::json ImportCode(ScenarioGame& g, const std::string& code) {
  engine::Platform::Get().SetClipboardText(code);
  TapSetting(g, "import");
  g.Do("advance 0.3");
  return g.State()["popup"]["shown"];
}
// YES on the confirmation, then the game starts again on the imported save.
inline void ConfirmImport(ScenarioGame& g) {
  g.Do("tap popup/box/yes");
  g.Do("advance 0.2");
  g.UntilStarted();
}
// Until the pop-up's touch blocker has gone too (0.6 s after the answer).
inline void AnswerPopUp(ScenarioGame& g, const char* button) {
  g.Do(std::string("tap popup/box/") + button);
  g.Do("advance 0.8");
}

// Every label of the scene with its text, by path: what a screenshot would show of each.
inline void ForEachLabel(engine::Node* node, const std::function<void(VxLabel&)>& f) {
  if (!node || !node->activeSelf()) return;
  if (auto* l = dynamic_cast<VxLabel*>(node)) f(*l);
  for (const auto& c : node->children()) ForEachLabel(c.get(), f);
}
inline std::map<std::string, std::string> LabelTexts(ScenarioGame& g) {
  std::map<std::string, std::string> out;
  ForEachLabel(g.app().scene(), [&](VxLabel& l) { out[l.Path()] = l.GetText(); });
  return out;
}

}  // namespace testing_support
