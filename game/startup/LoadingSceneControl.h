#pragma once
// The loading scene: a progress bar that eases toward the game scene's load progress and, once
// loading is complete, fills up within about a second before the game scene switches in.
#include "engine/core/Current.h"
#include "engine/scene/App.h"
#include "engine/scene/Behaviour.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace engine {
class Image;
}

class LoadingSceneControl : public engine::Behaviour, public engine::Current<LoadingSceneControl> {
 public:
  explicit LoadingSceneControl(int gameScene);
  engine::Image* progressBar = nullptr;

  void Start() override;
  // The game scene's load progress as last seen (0 … 0.9 while loading).
  float loadProgress() const;
  nlohmann::json StateJson() const;

 private:
  engine::Routine Load();
  int gameScene_;
  std::shared_ptr<engine::SceneLoad> load_;
};
