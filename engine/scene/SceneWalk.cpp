#include "engine/scene/SceneWalk.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// The node's world transform from its parent's. Drawing and hit-testing work it out the same
// way, so that what is hit is exactly what is drawn.
DrawContext Transform(const Node* n, const DrawContext& parent) {
  DrawContext ctx;
  ctx.position = parent.position + Rotate(Vec2::Scale(n->localPosition, parent.scale), parent.rotation);
  ctx.scale = Vec2::Scale(parent.scale, n->localScale);
  ctx.rotation = parent.rotation + n->localRotation;
  ctx.alpha = parent.alpha * n->alpha;
  return ctx;
}

void Collect(Node* n, const DrawContext& parent, int layer, int order, const Rect* clip, bool catches, std::vector<DrawItem>& out) {
  if (!n->activeSelf()) return;
  DrawContext ctx = Transform(n, parent);
  if (ctx.scale.x == 0 || ctx.scale.y == 0) return;  // a closed panel: nothing to draw or hit
  if (n->sortingLayer != Node::kInheritLayer) {
    layer = n->sortingLayer;
    order = n->sortingOrder;
  }
  catches = catches && n->blocksRaycasts;
  out.push_back({n, ctx, layer, order, clip ? *clip : Rect{}, clip != nullptr, catches});
  Rect childClip;
  const Rect* cc = clip;
  if (n->clipChildren) {
    Rect own = ctx.Bounds(n->size);
    childClip = clip ? Rect::Intersect(*clip, own) : own;
    cc = &childClip;
  }
  for (size_t i = 0; i < n->ChildCount(); ++i) Collect(n->Child(i), ctx, layer, order, cc, catches, out);
}

// The topmost node under a point, found in one walk of the tree without building the draw
// list. Drawn order is (layer, order) and then tree order, so a later node of the walk wins a
// tie: the node kept is the one a back-to-front scan of the sorted list would find first.
//
// The walk is the cost of every pointer event, so it looks at as little as it can without
// changing the answer: each node's world transform comes from its parent's (worked out once,
// as drawing does, never again from the root), only the shown children that hold a raycast
// target are looked at (each node keeps the list of those), and below a node that clips its
// children the walk goes on only when the point lies inside the clip (nothing outside it can
// be hit).
struct Hit {
  Vec2 point;
  Node* node = nullptr;
  int layer = 0, order = 0;
};

// The walk's state below a node: its world transform, draw order, raycaster and clip.
struct Below {
  DrawContext ctx;
  int layer = 0, order = 0;
  bool interfaceOn = true;
  const Rect* clip = nullptr;
};

// The canvas rectangle a node covers with world position `p` and world scale `s`: what
// Node::WorldRect works out from the root.
inline bool Covers(const Node* n, Vec2 p, Vec2 s, Vec2 point) {
  float w = std::abs(n->size.x * s.x), h = std::abs(n->size.y * s.y);
  return Rect{p.x - w * 0.5f, p.y - h * 0.5f, w, h}.Contains(point);
}

// x == 0 (either zero) in one test of its bits: the walk asks it of every scale it meets.
inline bool Zero(float x) { return (std::bit_cast<uint32_t>(x) & 0x7fffffffu) == 0; }

// Nothing below `n` can be hit when each child the walk would look at lets the pointer through
// or is scaled to nothing there (a closed panel keeps its frame at scale zero): the walk skips
// such a subtree without setting up a step for it.
inline bool Shut(const Node* n, Vec2 scale) {
  for (const Node* c : n->TargetChildren()) {
    if (!c->blocksRaycasts) continue;
    Vec2 s = Vec2::Scale(scale, c->localScale);
    if (!Zero(s.x) && !Zero(s.y)) return false;
  }
  return true;
}

void Walk(const Node* n, const Below& here, Hit& hit) {
  // Below a clipping node only what lies inside the clip can be hit: once the point is inside
  // every clip above, each node below is tested against its own rectangle only.
  Rect childClip;
  const Rect* clip = here.clip;
  if (n->clipChildren) {
    Rect own = here.ctx.Bounds(n->size);
    childClip = clip ? Rect::Intersect(*clip, own) : own;
    if (!childClip.Contains(hit.point)) return;
    clip = &childClip;
  }
  // Only the shown children that hold a target can change the answer.
  for (Node* c : n->TargetChildren()) {
    // A subtree that lets the pointer through hides everything below it.
    if (!c->blocksRaycasts) continue;
    Vec2 scale = Vec2::Scale(here.ctx.scale, c->localScale);
    if (Zero(scale.x) || Zero(scale.y)) continue;  // a closed panel
    // Nothing to look at below it (a leaf, or a panel whose frame is closed): a node that
    // catches nothing itself is passed over at once.
    const bool shut = Shut(c, scale);
    if (shut && !c->raycastTarget) continue;
    int layer = here.layer, order = here.order;
    if (c->sortingLayer != Node::kInheritLayer) {
      layer = c->sortingLayer;
      order = c->sortingOrder;
    }
    bool interfaceOn = c->raycaster ? c->raycasterOn : here.interfaceOn;
    // As Transform works it out, so that what is hit is exactly what is drawn.
    Vec2 position = here.ctx.position + Rotate(Vec2::Scale(c->localPosition, here.ctx.scale), here.ctx.rotation);
    if (c->raycastTarget && (interfaceOn || !c->isInterface) &&
        (!hit.node || layer > hit.layer || (layer == hit.layer && order >= hit.order)) && Covers(c, position, scale, hit.point)) {
      hit.node = c;
      hit.layer = layer;
      hit.order = order;
    }
    if (shut) continue;
    Below below;
    below.ctx.position = position;
    below.ctx.scale = scale;
    below.ctx.rotation = here.ctx.rotation + c->localRotation;
    below.layer = layer;
    below.order = order;
    below.interfaceOn = interfaceOn;
    below.clip = clip;
    Walk(c, below, hit);
  }
}

}  // namespace

std::vector<DrawItem> BuildDrawList(Node* root) {
  std::vector<DrawItem> items;
  if (!root) return items;
  items.reserve(256);
  DrawContext base;
  base.scale = {1, 1};
  Collect(root, base, 0, 0, nullptr, true, items);
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
  });
  return items;
}

Node* FindHit(Node* root, Vec2 p) {
  if (!root || !root->activeSelf() || !root->blocksRaycasts) return nullptr;
  if (root->localScale.x == 0 || root->localScale.y == 0) return nullptr;
  Hit hit;
  hit.point = p;
  // The root is a child of the canvas: its world transform is its local one.
  Below top;
  top.ctx.position = root->localPosition;
  top.ctx.scale = root->localScale;
  top.ctx.rotation = root->localRotation;
  if (root->sortingLayer != Node::kInheritLayer) {
    top.layer = root->sortingLayer;
    top.order = root->sortingOrder;
  }
  if (root->raycaster) top.interfaceOn = root->raycasterOn;
  if (root->raycastTarget && (top.interfaceOn || !root->isInterface) && Covers(root, top.ctx.position, top.ctx.scale, p)) {
    hit.node = root;
    hit.layer = top.layer;
    hit.order = top.order;
  }
  Walk(root, top, hit);
  return hit.node;
}

}  // namespace engine
