#pragma once
// The main control: loads the save store and makes the game data before anything else builds,
// then raises DataReady. Also owns the energy-save switch (30 frames a second, no vertical
// sync), kept in the preference store as "energyMode": applied at start, and at once when the
// player switches it (the window reads the frame pacing every frame).
#include "engine/core/Current.h"
#include "engine/scene/Behaviour.h"

class VxMainControl : public engine::Behaviour, public engine::Current<VxMainControl> {
 public:
  VxMainControl();

  // The version of this build (setting VxMainControl.currentVer), sent with reports.
  float currentVer = 0;
  bool DataReady = false;

  static bool EnergySaveMode();
  // Stores the choice, writes the preference store and applies it to the running application.
  static void SetEnergySaveMode(bool on);
  // The frame pacing of the mode: 30 frames a second without vertical sync, or the settings
  // Engine.vsync and Engine.targetFrameRate.
  static void ApplyEnergySaveMode(bool on);

  void Start() override;
};
