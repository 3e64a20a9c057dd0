// The hit walk passes over most of the tree: subtrees without a raycast target (each node keeps
// whether it holds one, and which of its shown children do), and whatever lies outside a clip.
// These cases change the tree after a first walk has filled what the nodes keep, and check the
// next walk against what a player sees.
#include "engine/scene/SceneWalk.h"

#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace engine;

// A small scene: a target "under" at (100, 100), a container "group" of no size with a child
// "inner" that holds the target "top" at the same point, and a node "plain" that catches nothing.
struct Scene {
  testing_support::TestApp app;
  Node* root = app.root;
  Node* under = Box(root, "under", {100, 100}, true);
  Node* group = root->Add<Node>("group");
  Node* inner = group->Add<Node>("inner");
  Node* top = Box(inner, "top", {100, 100}, true);
  Node* plain = Box(root, "plain", {400, 400}, false);

  static Node* Box(Node* parent, const char* name, Vec2 at, bool target) {
    Node* n = parent->Add<Node>(name);
    n->size = {100, 100};
    n->localPosition = at;
    n->raycastTarget = target;
    return n;
  }
  std::string HitAt(Vec2 p) const {
    Node* n = FindHit(root, p);
    return n ? n->name() : "nothing";
  }
};

TEST(SceneWalk, AChangeAfterAWalkIsSeenByTheNext) {
  struct Case {
    const char* what;
    Vec2 point;
    std::function<void(Scene&)> change;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"a node becomes a target", {400, 400}, [](Scene& s) { s.plain->raycastTarget = true; }, "nothing", "plain"},
      {"a target stops being one", {100, 100}, [](Scene& s) { s.top->raycastTarget = false; }, "top", "under"},
      {"a hidden target", {100, 100}, [](Scene& s) { s.top->SetActive(false); }, "top", "under"},
      {"a hidden parent", {100, 100}, [](Scene& s) { s.inner->SetActive(false); }, "top", "under"},
      {"a hidden target shown again", {100, 100},
       [](Scene& s) {
         s.inner->SetActive(false);
         EXPECT_EQ(s.HitAt({100, 100}), "under");
         s.inner->SetActive(true);
       },
       "top", "top"},
      {"a target added under a node that held none", {400, 400}, [](Scene& s) { Scene::Box(s.plain, "child", {0, 0}, true); }, "nothing",
       "child"},
      {"a target moved to another parent", {400, 400},
       [](Scene& s) {
         s.top->SetParent(s.plain);
         s.top->localPosition = {0, 0};
       },
       "nothing", "top"},
      {"a target moved away", {100, 100}, [](Scene& s) { s.top->SetParent(s.plain); }, "top", "under"},
      {"a target removed", {100, 100}, [](Scene& s) { s.inner->RemoveChild(s.top); }, "top", "under"},
      {"siblings swapped: the later one wins a tie", {100, 100}, [](Scene& s) { s.under->SetAsLastSibling(); }, "top", "under"},
      {"a subtree that lets the pointer through", {100, 100}, [](Scene& s) { s.group->blocksRaycasts = false; }, "top", "under"},
      {"a closed panel", {100, 100}, [](Scene& s) { s.inner->localScale = {0, 0}; }, "top", "under"},
      // The walk passes over a node whose every child is closed; one open child is enough to
      // look below it.
      {"a closed frame beside an open one", {100, 100},
       [](Scene& s) {
         Scene::Box(s.group, "shut", {100, 100}, true)->localScale = {0, 0};
         s.inner->SetAsLastSibling();
       },
       "top", "top"},
      {"an open frame beside a closed one", {100, 100}, [](Scene& s) { Scene::Box(s.group, "shut", {100, 100}, true)->localScale = {1, 0}; },
       "top", "top"},
      {"every frame closed", {100, 100},
       [](Scene& s) {
         Scene::Box(s.group, "shut", {100, 100}, true)->localScale = {0, 1};
         s.inner->localScale = {0, 0};
       },
       "top", "under"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    EXPECT_EQ(s.HitAt(c.point), c.before);
    c.change(s);
    EXPECT_EQ(s.HitAt(c.point), c.after);
  }
}

// The game's containers have no size of their own (the board's cells, the field): what they
// hold is hit wherever it lies, however far outside the container. Only a clip bounds it.
TEST(SceneWalk, ChildrenOutsideTheirParentAreHitUnlessItClips) {
  struct Case {
    const char* what;
    Vec2 parentSize;
    bool clips;
    Vec2 point;
    const char* expected;
  };
  const Case cases[] = {
      {"a parent of no size", {0, 0}, false, {300, 100}, "child"},
      {"a small parent", {20, 20}, false, {300, 100}, "child"},
      {"a clipping parent, child outside it", {100, 100}, true, {300, 100}, "nothing"},
      {"a clipping parent, child inside it", {500, 100}, true, {300, 100}, "child"},
      {"a clipping parent, the part of the child outside it", {500, 100}, true, {370, 100}, "nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    Node* parent = s.root->Add<Node>("parent");
    parent->localPosition = {100, 100};
    parent->size = c.parentSize;
    parent->clipChildren = c.clips;
    Node* child = Scene::Box(parent, "child", {200, 0}, true);
    child->size = {200, 100};
    EXPECT_EQ(s.HitAt(c.point), c.expected);
  }
}

// What is hit is the world rectangle of the node, through scaled, turned and moved parents.
TEST(SceneWalk, AHitIsExactlyTheWorldRectangle) {
  Scene s;
  Node* a = s.root->Add<Node>("a");
  a->localPosition = {300, 500};
  a->localScale = {2, 0.5f};
  Node* b = a->Add<Node>("b");
  b->localPosition = {10, -40};
  b->localRotation = 90;
  b->localScale = {-1, 1};
  Node* c = Scene::Box(b, "c", {20, 30}, true);
  c->size = {60, 24};
  const Rect r = c->WorldRect();
  const float ex = 0.01f;
  const Vec2 points[] = {r.Center(),
                         {r.x + ex, r.y + ex},
                         {r.x + r.w - ex, r.y + r.h - ex},
                         {r.x - ex, r.y + r.h * 0.5f},
                         {r.x + r.w + ex, r.y + r.h * 0.5f},
                         {r.x + r.w * 0.5f, r.y - ex},
                         {r.x + r.w * 0.5f, r.y + r.h + ex}};
  for (Vec2 p : points) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(s.HitAt(p) == "c", r.Contains(p));
  }
}

}  // namespace
