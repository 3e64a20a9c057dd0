#include "engine/scene/SceneWalk.h"

#include <algorithm>
#include <cmath>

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
struct Hit {
  Vec2 point;
  Node* node = nullptr;
  int layer = 0, order = 0;
};

// Looks at a node the walk has reached: true when the walk goes on into its children, with
// their parent's world transform in `ctx`.
bool Visit(Node* n, const DrawContext& parent, int& layer, int& order, bool& interfaceOn, const Rect* clip, Hit& hit, DrawContext& ctx) {
  // A hidden node, a subtree that lets the pointer through and a closed panel hide everything
  // below them, so the walk stops there.
  if (!n->activeSelf() || !n->blocksRaycasts) return false;
  Vec2 scale = Vec2::Scale(parent.scale, n->localScale);
  if (scale.x == 0 || scale.y == 0) return false;
  if (n->sortingLayer != Node::kInheritLayer) {
    layer = n->sortingLayer;
    order = n->sortingOrder;
  }
  if (n->raycaster) interfaceOn = n->raycasterOn;
  bool candidate = n->raycastTarget && (interfaceOn || !n->isInterface) && (!hit.node || layer > hit.layer || (layer == hit.layer && order >= hit.order));
  if (candidate && (!clip || clip->Contains(hit.point)) && n->HitTest(hit.point)) {
    hit.node = n;
    hit.layer = layer;
    hit.order = order;
  }
  if (n->children().empty()) return false;
  ctx = Transform(n, parent);
  return true;
}

void Walk(Node* n, const DrawContext& ctx, int layer, int order, bool interfaceOn, const Rect* clip, Hit& hit) {
  Rect childClip;
  const Rect* cc = clip;
  if (n->clipChildren) {
    Rect own = ctx.Bounds(n->size);
    childClip = clip ? Rect::Intersect(*clip, own) : own;
    cc = &childClip;
  }
  DrawContext child;
  for (const auto& c : n->children()) {
    int l = layer, o = order;
    bool on = interfaceOn;
    if (Visit(c.get(), ctx, l, o, on, cc, hit, child)) Walk(c.get(), child, l, o, on, cc, hit);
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
  if (!root) return nullptr;
  DrawContext base, ctx;
  base.scale = {1, 1};
  Hit hit;
  hit.point = p;
  int layer = 0, order = 0;
  bool interfaceOn = true;
  if (Visit(root, base, layer, order, interfaceOn, nullptr, hit, ctx)) Walk(root, ctx, layer, order, interfaceOn, nullptr, hit);
  return hit.node;
}

}  // namespace engine
