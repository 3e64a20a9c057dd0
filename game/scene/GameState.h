#pragma once
// The game's part of the headless state: currencies, level, stage, the board and the field.
#include "engine/scene/Node.h"

namespace scenes {

void AddGameState(engine::Node* owner);

}  // namespace scenes
