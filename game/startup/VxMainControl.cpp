/*
 * Brings up the save store, then the game data, and finally sets DataReady, the flag that
 * MainController's start routine polls each frame. The energy-save choice is read from the
 * preferences, and the constructor applies it before Start runs.
 */
#include "startup/VxMainControl.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "engine/scene/App.h"
#include "persistence/DataSaveBinary.h"
#include "startup/SaveStoreHooks.h"
#include "balance/StoredRanges.h"
#include "values/GameData.h"

VxMainControl::VxMainControl() : engine::Behaviour("VxMainControl") {
  currentVer = engine::Settings::Get().GetFloat("VxMainControl.currentVer");
  if (EnergySaveMode()) ApplyEnergySaveMode(true);
}

void VxMainControl::ApplyEnergySaveMode(bool on) {
  engine::App* app = engine::App::current;
  if (!app) return;
  const auto& settings = engine::Settings::Get();
  app->vsync = on ? false : settings.GetBool("Engine.vsync", true);
  app->targetFrameRate = on ? 30 : settings.GetInt("Engine.targetFrameRate", -1);
}

bool VxMainControl::EnergySaveMode() { return engine::Platform::Get().prefs().GetInt("energyMode", 0) != 0; }

void VxMainControl::SetEnergySaveMode(bool on) {
  auto& prefs = engine::Platform::Get().prefs();
  prefs.SetInt("energyMode", on ? 1 : 0);
  // A failed write is only logged; the new mode still takes effect for this run.
  try {
    prefs.Save();
  } catch (const std::exception& e) {
    engine::log::Error("cannot write the preferences: {0}", e.what());
  }
  ApplyEnergySaveMode(on);
}

void VxMainControl::Start() {
  if (DataSaveBinary::current) {
    DataSaveBinary::current->MakeData();
    if (SaveStoreHooks::current) SaveStoreHooks::current->StartPeriodicSave();
  }
  if (GameData::current) {
    GameData::current->MakeData();
    // playTime is dereferenced, so it must exist once MakeData returns.
    StoredRanges::Hold(*GameData::current->playTime, StoredRanges::Limits{});
  }
  // Set even when there is no store or game data, or MainController would wait forever.
  DataReady = true;
}
