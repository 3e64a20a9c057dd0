/*
 * Forwards periodic, pause and quit moments to the current save store, and writes the preferences
 * after the store has had its turn on pause and quit.
 */
#include "startup/SaveStoreHooks.h"

#include "persistence/DataSaveBinary.h"
#include "persistence/FileSystem.h"

SaveStoreHooks::SaveStoreHooks() : engine::Behaviour("SaveStoreHooks") {}

void SaveStoreHooks::StartPeriodicSave() {
  DataSaveBinary* store = DataSaveBinary::current;
  if (!store || !store->periodicSaveOn()) return;
  StartRoutine(Periodic(store->dataSaveInterval));
}

engine::Routine SaveStoreHooks::Periodic(double interval) {
  for (;;) {
    co_await engine::WaitForSeconds(interval);
    // Looked up anew each round, since the store may have gone while the routine waited.
    if (DataSaveBinary::current) DataSaveBinary::current->PeriodicSaveDue();
  }
}

void SaveStoreHooks::OnApplicationPause(bool paused) {
  if (DataSaveBinary::current) DataSaveBinary::current->OnApplicationPause(paused);
  if (paused) FileSystem::FlushPrefs();
}

void SaveStoreHooks::OnApplicationQuit() {
  if (DataSaveBinary::current) DataSaveBinary::current->OnApplicationQuit();
  FileSystem::FlushPrefs();
}
