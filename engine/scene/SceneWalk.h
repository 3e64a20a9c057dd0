#pragma once
// The two walks of the scene tree: the draw list (every node shown, back to front, with its
// world transform and clip) and the hit test (the topmost node under a point that catches the
// pointer). Both work out a node's world transform the same way, so that what is hit is exactly
// what is drawn. A hidden node, and a node scaled to nothing (a closed panel), hide their
// subtree from both.
#include "engine/core/Math.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

struct DrawItem {
  Node* node;
  DrawContext ctx;
  int layer;
  int order;
  Rect clip;
  bool clipped;
  bool catches;
};

// The nodes under `root` (itself too) in drawn order: by sorting layer and order, then tree order.
std::vector<DrawItem> BuildDrawList(Node* root);
// The topmost node under the canvas point that catches the pointer, or null.
Node* FindHit(Node* root, Vec2 point);

}  // namespace engine
