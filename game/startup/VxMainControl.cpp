#include "startup/VxMainControl.h"

#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "engine/scene/App.h"

VxMainControl::VxMainControl() : engine::Behaviour("VxMainControl") {
  currentVer = engine::Settings::Get().GetFloat("VxMainControl.currentVer");
  if (EnergySaveMode() && engine::App::current) {
    engine::App::current->vsync = false;
    engine::App::current->targetFrameRate = 30;
  }
}

bool VxMainControl::EnergySaveMode() { return engine::Platform::Get().prefs().GetInt("energyMode", 0) != 0; }

void VxMainControl::SetEnergySaveMode(bool on) { engine::Platform::Get().prefs().SetInt("energyMode", on ? 1 : 0); }

void VxMainControl::Start() {
  // The save store and the game data join here once they exist; until then the data is ready at once.
  DataReady = true;
}
