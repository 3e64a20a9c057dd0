#pragma once
// Tweens of nodes: position (world or local), scale, rotation, alpha, colour, shakes and paths.
// Each tween is owned by its node and ends with it. Values are taken at the moment a tween
// starts (for a tween in a sequence: when the sequence reaches it).
#include "engine/core/Tween.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace engine::tweens {

Tween Move(Node* n, Vec2 world, double duration);
Tween MoveX(Node* n, float worldX, double duration);
Tween MoveY(Node* n, float worldY, double duration);
Tween LocalMove(Node* n, Vec2 local, double duration);
Tween LocalMoveX(Node* n, float x, double duration);
Tween LocalMoveY(Node* n, float y, double duration);
Tween Scale(Node* n, Vec2 scale, double duration);
Tween Scale(Node* n, float uniform, double duration);
Tween Rotate(Node* n, float degrees, double duration);
// The node's alpha, which fades its whole subtree.
Tween FadeGroup(Node* n, float alpha, double duration);
// The alpha of an image's or a text's own colour.
Tween Fade(Image* image, float alpha, double duration);
Tween Fade(Text* text, float alpha, double duration);
Tween Colour(Image* image, Color colour, double duration);

// Shakes the local position around where it was at the start and comes back to it.
// `vibrato` is the number of shakes per second, `randomness` the spread of each direction in
// degrees (0: straight back and forth), `fadeOut` lets the strength die away.
Tween ShakePosition(Node* n, double duration, Vec2 strength, int vibrato = 10, float randomness = 90, bool snapping = false,
                    bool fadeOut = true);

enum class PathType { Linear, CatmullRom };
// Moves the node (world position) from where it is through the points.
Tween Path(Node* n, std::vector<Vec2> points, double duration, PathType type = PathType::Linear);

}  // namespace engine::tweens
