#pragma once
// Ties the save store to the frame loop: the periodic save on game time, and the saves on
// pause and quit. It is made last in the scene, so that on pause and quit it saves after every
// other component has recorded what it records then.
#include "engine/core/Current.h"
#include "engine/scene/Behaviour.h"

class SaveStoreHooks : public engine::Behaviour, public engine::Current<SaveStoreHooks> {
 public:
  SaveStoreHooks();
  // Starts the periodic save (the first one interval after the load), when it is on.
  void StartPeriodicSave();
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  engine::Routine Periodic(double interval);
};
