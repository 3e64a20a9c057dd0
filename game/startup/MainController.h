#pragma once
// The start-up order: once the save store and the game data are ready, every data component
// builds its state in one fixed order; 0.2 s later the board is filled from the drill records,
// the working drills restart and the loading image goes.
#include "engine/core/Current.h"
#include "engine/scene/Behaviour.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

class MainController : public engine::Behaviour, public engine::Current<MainController> {
 public:
  MainController();

  engine::Node* LoadingImage = nullptr;
  bool gameStarted = false;

  // The components' MakeData steps in their start-up order (filled by the scene builder).
  struct Step {
    std::string name;
    std::function<void()> makeData;
  };
  std::vector<Step> makeDataOrder;
  // Run once the components are made (the main display's handlers).
  std::vector<std::function<void()>> afterMakeData;
  // SetDrills: these fill the board and set the sky before the loading image goes; then
  // afterSetDrills run (the tutorial, the quick-buy prices).
  std::vector<std::function<void()>> setDrills;
  std::vector<std::function<void()>> afterSetDrills;

  void Start() override;
  void SetDrills();

  // Frames waited for the save store before the components were built (for tests).
  int framesWaited = 0;

  nlohmann::json StateJson() const { return gameStarted; }

 private:
  engine::Routine StartRoutineBody();
  // A save that could not be read was kept aside at load, or a save cannot be written: the
  // player hears about it here.
  void TellAboutDamagedSave();
  // Other files kept aside at start (the preferences, the time service's records).
  void TellAboutKeptAsideFiles();
};
