#include "engine/scene/App.h"

#include "engine/core/Log.h"
#include "engine/scene/Audio.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

App* App::current = nullptr;

namespace {

// After a resume the first frame's game time is held to this, as a phone engine does.
constexpr double kResumeMaxDelta = 1.0 / 3.0;

struct DrawItem {
  Node* node;
  DrawContext ctx;
  int layer;
  int order;
  Rect clip;
  bool clipped;
  bool catches;
};

Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * 3.14159265358979f / 180.f;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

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

void FindHit(Node* n, const DrawContext& ctx, int layer, int order, bool interfaceOn, const Rect* clip, Hit& hit) {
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
    if (Visit(c.get(), ctx, l, o, on, cc, hit, child)) FindHit(c.get(), child, l, o, on, cc, hit);
  }
}

std::vector<DrawItem> BuildList(Node* root) {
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

}  // namespace

App::App(Clock& c, Renderer* r, AudioDevice* a) : clock(c), renderer(r), audio(a) {
  static uint64_t lastSerial = 0;
  serial_ = ++lastSerial;
  previous_ = current;
  current = this;
  Time::Bind(&time);
  TweenManager::current = &tweens;
  startReal_ = lastReal_ = clock.Seconds();
}

App::~App() {
  scene_.reset();
  kept_.clear();
  scheduler.Clear();
  tweens.Clear();
  current = previous_;
  Time::Bind(previous_ ? &previous_->time : nullptr);
  TweenManager::current = previous_ ? &previous_->tweens : nullptr;
}

int App::AddScene(SceneInfo info) {
  scenes_.push_back(std::move(info));
  return static_cast<int>(scenes_.size() - 1);
}

void App::LoadScene(int index) {
  auto op = std::make_shared<SceneLoad>();
  op->scene = index;
  load_ = op;  // switches in at the start of the next frame
}

void App::KeepAcrossScenes(Node* node) {
  if (!node || IsKeptAcrossScenes(node)) return;
  if (node == scene_.get() || !node->parent()) {
    log::Warning("{} cannot be kept across scenes: only a node inside a scene can", node->name());
    return;
  }
  kept_.push_back(node->parent()->RemoveChild(node));
}

bool App::IsKeptAcrossScenes(const Node* node) const {
  return std::any_of(kept_.begin(), kept_.end(), [node](const auto& k) { return k.get() == node; });
}

std::shared_ptr<SceneLoad> App::LoadSceneAsync(int index) {
  auto op = std::make_shared<SceneLoad>();
  op->scene = index;
  if (index >= 0 && index < static_cast<int>(scenes_.size()) && scenes_[index].assets) op->pending = scenes_[index].assets();
  op->total = op->pending.size();
  op->allowSceneActivation = true;
  load_ = op;
  return op;
}

void App::StepLoad() {
  if (!load_) return;
  auto op = load_;
  // Load assets for a slice of real time per frame, so that the loading screen stays alive.
  double start = clock.Seconds();
  while (op->loaded < op->total) {
    const auto& req = op->pending[op->loaded];
    bool sound = req.asset.size() > 4 && req.asset.compare(req.asset.size() - 4, 4, ".wav") == 0;
    bool ok = sound ? (!audio || audio->LoadClip(req.asset) >= 0) : (!renderer || renderer->Preload(req.asset, req.size));
    if (!ok) log::Warning("cannot load asset {}", req.asset);
    ++op->loaded;
    if (clock.Seconds() - start > 0.008) break;
  }
  // Exactly 0.9 once everything is in, so that a caller may test progress >= 0.9.
  op->progress_ = op->loaded < op->total ? 0.9f * static_cast<float>(op->loaded) / static_cast<float>(op->total) : 0.9f;
  if (op->loaded < op->total || !op->allowSceneActivation) return;
  load_.reset();
  Activate(op->scene);
  op->progress_ = 1.0f;
  op->done_ = true;
}

void App::Activate(int index) {
  if (index < 0 || index >= static_cast<int>(scenes_.size())) {
    log::Error("no scene {}", index);
    return;
  }
  scene_.reset();
  input.Reset();
  size_t first = behaviours_.size();
  sceneIndex_ = index;
  sceneName_ = scenes_[index].name;
  scene_ = scenes_[index].build();
  if (!scene_) return;
  // Awake runs once the whole scene exists, then the active behaviours are enabled.
  for (size_t i = first; i < behaviours_.size(); ++i) {
    if (Behaviour* b = behaviours_[i]; b && !b->awoken_) {
      b->awoken_ = true;
      b->Awake();
    }
  }
  for (size_t i = first; i < behaviours_.size(); ++i) {
    if (Behaviour* b = behaviours_[i]; b && b->activeInHierarchy()) b->OnEnable();
  }
}

void App::Frame() {
  double now = clock.Seconds();
  double realDelta = std::max(0.0, now - lastReal_);
  lastReal_ = now;
  double gameDelta = realDelta;
  if (maxDeltaTime > 0) gameDelta = std::min(gameDelta, maxDeltaTime);
  if (resumed_) {
    gameDelta = std::min(gameDelta, kResumeMaxDelta);
    resumed_ = false;
  }
  time.unscaledDeltaTime = realDelta;
  time.unscaledTime = now - startReal_;
  time.deltaTime = gameDelta * time.timeScale;
  time.time += time.deltaTime;
  ++time.frameCount;

  StepLoad();
  input.Process(*this);

  const size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && !b->started_ && b->activeInHierarchy()) {
      b->started_ = true;
      b->Start();
    }
  }
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->activeInHierarchy()) b->Update();
  }
  scheduler.Tick();
  tweens.Update(time.time, time.unscaledTime);
  for (size_t i = 0; i < count && i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->activeInHierarchy()) b->LateUpdate();
  }
  FlushDestroyed();
  if (compactBehaviours_) {
    std::erase(behaviours_, nullptr);
    compactBehaviours_ = false;
  }
}

void App::Draw() {
  if (!renderer) return;
  auto items = BuildList(scene_.get());
  renderer->Begin(clearColor);
  const Rect* clip = nullptr;
  Rect current{};
  for (const auto& item : items) {
    if (item.clipped != (clip != nullptr) || (item.clipped && (item.clip.x != current.x || item.clip.y != current.y ||
                                                               item.clip.w != current.w || item.clip.h != current.h))) {
      current = item.clip;
      clip = item.clipped ? &current : nullptr;
      renderer->SetClip(clip);
    }
    if (item.ctx.alpha > 0) item.node->Draw(*renderer, item.ctx);
  }
  renderer->SetClip(nullptr);
  renderer->End();
}

Node* App::Raycast(Vec2 p) {
  if (!scene_) return nullptr;
  DrawContext base, ctx;
  base.scale = {1, 1};
  Hit hit;
  hit.point = p;
  int layer = 0, order = 0;
  bool interfaceOn = true;
  if (Visit(scene_.get(), base, layer, order, interfaceOn, nullptr, hit, ctx)) FindHit(scene_.get(), ctx, layer, order, interfaceOn, nullptr, hit);
  return hit.node;
}

void App::Pause() {
  if (paused_) return;
  paused_ = true;
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    if (Behaviour* b = behaviours_[i]; b && b->activeInHierarchy()) b->OnApplicationPause(true);
  }
}

void App::Resume() {
  if (!paused_) return;
  paused_ = false;
  resumed_ = true;
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    if (Behaviour* b = behaviours_[i]; b && b->activeInHierarchy()) b->OnApplicationPause(false);
  }
}

void App::Quit() {
  quitRequested_ = true;
  if (quitSent_) return;
  quitSent_ = true;
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    if (Behaviour* b = behaviours_[i]; b && b->activeInHierarchy()) b->OnApplicationQuit();
  }
}

void App::Register(Behaviour* b) { behaviours_.push_back(b); }

void App::Unregister(Behaviour* b) {
  for (auto& entry : behaviours_) {
    if (entry == b) entry = nullptr;
  }
  compactBehaviours_ = true;
}

void App::QueueDestroy(Node* n) { destroyQueue_.push_back(n); }

void App::FlushDestroyed() {
  // Walk the queue itself, not a copy: deleting a node deletes its children, and each deleted
  // node clears its own entries here (Forget), so a child queued too is never touched again.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    Node* n = destroyQueue_[i];
    if (!n) continue;
    destroyQueue_[i] = nullptr;
    if (Node* p = n->parent()) {
      p->RemoveChild(n);  // the returned owner deletes it
    } else if (n == scene_.get()) {
      scene_.reset();
    } else if (auto it = std::find_if(kept_.begin(), kept_.end(), [n](const auto& k) { return k.get() == n; }); it != kept_.end()) {
      auto owned = std::move(*it);  // out of the list before it is deleted: its handlers may look
      kept_.erase(it);
    }
  }
  destroyQueue_.clear();
}

void App::Forget(Node* n) {
  scheduler.StopAll(n);
  scheduler.CancelInvokes(n);
  tweens.KillOwner(n);
  input.Forget(n);
  RemoveStateProviders(n);
  for (auto& q : destroyQueue_) {
    if (q == n) q = nullptr;
  }
}

void App::AddStateProvider(const void* owner, std::string key, std::function<nlohmann::json()> fn) {
  providers_.push_back({owner, std::move(key), std::move(fn)});
}

void App::RemoveStateProviders(const void* owner) {
  std::erase_if(providers_, [owner](const Provider& p) { return p.owner == owner; });
}

nlohmann::json App::State() const {
  nlohmann::json s = nlohmann::json::object();
  s["frame"] = time.frameCount;
  s["time"] = time.time;
  s["realTime"] = time.unscaledTime;
  s["timeScale"] = time.timeScale;
  s["scene"] = sceneName_;
  s["paused"] = paused_;
  for (const auto& p : providers_) s[p.key] = p.fn();
  return s;
}

}  // namespace engine
