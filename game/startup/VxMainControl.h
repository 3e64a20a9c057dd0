#pragma once
// The main control: loads the save store and makes the game data before anything else builds,
// then raises DataReady. Also owns the energy-save switch (30 frames a second, no vertical
// sync), kept in the preference store as "energyMode" and applied at the next start.
#include "engine/core/Current.h"
#include "engine/scene/Behaviour.h"

class VxMainControl : public engine::Behaviour, public engine::Current<VxMainControl> {
 public:
  VxMainControl();

  // The version of this build (setting VxMainControl.currentVer), sent with reports.
  float currentVer = 0;
  bool DataReady = false;

  static bool EnergySaveMode();
  static void SetEnergySaveMode(bool on);

  void Start() override;
};
