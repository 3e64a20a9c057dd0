#pragma once
// The scene as the driver's user sees it: the paths of the buttons a player could tap now, and
// the known paths nearest to a mistyped one, so that an error says what was probably meant.
#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace node_paths {

// Why a player could not see the node; empty when it is shown.
using Unseen = std::function<std::string(const engine::Node&)>;

// What catches a tap at a canvas point (null for nothing).
using Hit = std::function<const engine::Node*(engine::Vec2)>;

// Every button (and every touch area a player taps, such as the flying UFO) that is shown, lies
// on the canvas and takes a tap on its centre (nothing covers it: a panel's dimmer, the cell
// over a locked look), in the order of the tree.
std::vector<std::string> VisibleButtons(const engine::Node& root, engine::Vec2 canvas, const Unseen& unseen, const Hit& hit);

// Up to `count` paths of the scene nearest to `wanted`: those whose last names spell it (or
// nearly), shown nodes before hidden ones, and then the shortest.
std::vector<std::string> Nearest(const engine::Node& root, std::string_view wanted, const Unseen& unseen, size_t count = 5);

}  // namespace node_paths
