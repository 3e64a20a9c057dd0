#pragma once
// Ties the game scene together once every component exists: the start-up order of the
// components' MakeData steps, and every event and hook by which a lower folder tells a higher
// one what happened. Each list is in the order the handlers must run.
namespace scenes {

void WireGame();

}  // namespace scenes
