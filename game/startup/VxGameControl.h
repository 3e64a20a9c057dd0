#pragma once
// Developer switches (settings VxGameControl.*): developer mode with its objects, resources and
// logs, the test server, and whether a missing save file may be restored from preferences.
#include "engine/core/Current.h"
#include "engine/scene/Behaviour.h"

#include <vector>

class VxGameControl : public engine::Behaviour, public engine::Current<VxGameControl> {
 public:
  VxGameControl();

  std::vector<engine::Node*> devObjects;
  bool isDevMode = false;
  bool isTestServer = false;
  bool deleteSaveFile = false;

  // Developer mode, also when no control exists (tools, tests): the setting decides.
  static bool DevMode();

  void Awake() override;
};
