#pragma once
// The game's two scenes: the loading scene (index 0) and the game scene (index 1), with the
// assets the game scene loads while the loading bar runs.
#include "engine/scene/App.h"

#include <vector>

namespace scenes {

inline constexpr int kLoading = 0;
inline constexpr int kGame = 1;

// Adds both scenes to the application and starts the loading scene.
void Register(engine::App& app);
std::vector<engine::AssetRequest> GameAssets();

}  // namespace scenes
