/*
 * Passes frame-loop events on to the save store. StartPeriodicSave has to come after the store is
 * loaded; it reads the interval once, so a later change to dataSaveInterval does not reach the
 * running routine.
 */
#include "startup/SaveStoreHooks.h"

#include "engine/platform/Platform.h"
#include "engine/core/Log.h"
#include "persistence/DataSaveBinary.h"

SaveStoreHooks::SaveStoreHooks() : engine::Behaviour("SaveStoreHooks") {}

void SaveStoreHooks::StartPeriodicSave() {
  DataSaveBinary* store = DataSaveBinary::current;
  if (!store || !store->periodicSaveOn()) return;
  StartRoutine(Periodic(store->dataSaveInterval));
}

engine::Routine SaveStoreHooks::Periodic(double interval) {
  for (;;) {
    co_await engine::WaitForSeconds(interval);
    if (DataSaveBinary::current) DataSaveBinary::current->PeriodicSaveDue();
  }
}

namespace {
// The preference store goes to disk with the save: its copies must not be lost either.
void FlushPrefs() {
  // A failed write is logged here, so that the exception does not escape into the pause or quit
  // handling.
  try {
    engine::Platform::Get().prefs().Save();
  } catch (const std::exception& e) {
    engine::log::Error("cannot write the preferences: {}", e.what());
  }
}
}  // namespace

void SaveStoreHooks::OnApplicationPause(bool paused) {
  // The store hears of both pausing and resuming; the preferences are written only on pausing.
  if (DataSaveBinary::current) DataSaveBinary::current->OnApplicationPause(paused);
  if (paused) FlushPrefs();
}

void SaveStoreHooks::OnApplicationQuit() {
  if (DataSaveBinary::current) DataSaveBinary::current->OnApplicationQuit();
  FlushPrefs();
}
