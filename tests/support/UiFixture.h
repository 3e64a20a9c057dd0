#pragma once
// The interface framework on its own, on a virtual clock: two plain panels, the panel stack,
// the pop-up and the toast, with the string tables and the audio pool they use.
#include "engine/core/Assets.h"
#include "engine/core/Settings.h"
#include "media/AudioSourcePool.h"
#include "scene/Component.h"
#include "support/TestApp.h"
#include "text/Localize.h"
#include "text/TextParser.h"
#include "ui/PopUp.h"
#include "ui/UIPanelBack.h"
#include "ui/UIPanelControl.h"
#include "ui/VxLabel.h"
#include "ui/VxToastMessage.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A plain panel that opens and closes with a scale tween.
class Panel : public UIPanelBack {
 public:
  explicit Panel(std::string name) : UIPanelBack(std::move(name)) {
    tween = std::make_unique<UIAnimTween>();
    tween->UIObjectTransform = this;
    tween->StartValue = {0, 0};
    tween->EndValue = {1, 1};
    tween->Snap(false);
  }
};

// The interface framework on its own: two panels, the pop-up, the toast.
struct Ui {
  testing_support::TestApp t;
  UIPanelControl* control;
  Panel* a;
  Panel* b;
  PopUp* popup;
  VxToastMessage* toast;
  std::vector<std::string> log;

  Ui() {
    engine::assets::SetDir(DS_ASSET_DIR);
    engine::Settings::Get().LoadFile(engine::assets::Path("settings.json"));
    TextParser::Reset();
    t.root->Add<Component<Localize>>("Localize");
    t.root->Add<Component<TextParser>>("TextParser");
    t.root->Add<AudioSourcePool>();
    control = t.root->Add<UIPanelControl>();
    a = t.root->Add<Panel>("a");
    b = t.root->Add<Panel>("b");
    popup = t.root->Add<PopUp>();
    toast = t.root->Add<VxToastMessage>();
    control->panels = {a, b, popup};
  }
  void Back() {
    t.app.input.QueueKeyDown(engine::Key::Back);
    t.Step(1.0 / 60);
  }
  void Wait(double s) { t.Run(s); }
  auto Note(std::string what) {
    return [this, what] { log.push_back(what); };
  }
};

}  // namespace testing_support
