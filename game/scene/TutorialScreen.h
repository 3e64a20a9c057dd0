#pragma once
// Builds the first-play tutorial's part of the game scene: its control, the point in the
// digging field where drills are dragged to, and the finger with its circle, mask and touch
// area. The quick-buy strip must already exist; the scene root becomes the interface layer's
// raycaster that the tutorial switches.
#include "engine/scene/Node.h"

class TutorialControl;

namespace scenes {

TutorialControl* BuildTutorial(engine::Node* root);

}  // namespace scenes
