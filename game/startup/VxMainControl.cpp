#include "startup/VxMainControl.h"

#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "engine/scene/App.h"
#include "persistence/DataSaveBinary.h"
#include "startup/SaveStoreHooks.h"
#include "values/GameData.h"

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
  if (DataSaveBinary::current) {
    DataSaveBinary::current->MakeData();
    if (SaveStoreHooks::current) SaveStoreHooks::current->StartPeriodicSave();
  }
  if (GameData::current) GameData::current->MakeData();
  DataReady = true;
}
