#pragma once
// The headless state of the game's scenes: one table (GameState.cpp) names every key and the
// component whose StateJson answers it.
#include "engine/scene/Node.h"

namespace scenes {

void AddGameState(engine::Node* owner);
void AddLoadingState(engine::Node* owner);

}  // namespace scenes
