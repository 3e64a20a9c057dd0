/*
 * Drives the frame loop over lists of registered behaviours and owns the node trees they live in.
 * Behaviours may come and go while a list is being walked, so Register appends, Unregister only
 * empties slots, and Frame closes the gaps near its end. Nodes marked for destruction wait in a
 * queue that Frame flushes after the last LateUpdate. A scene load is a request held in a single
 * slot, which StepLoad advances early in the frame and finally hands to Activate.
 */
#include "engine/scene/App.h"

#include "engine/core/Log.h"
#include "engine/scene/Audio.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/SceneWalk.h"

#include <algorithm>

namespace engine {

App* App::current = nullptr;

namespace {

// After a resume the first frame's game time is held to this, as a phone engine does.
constexpr double kResumeMaxDelta = 1.0 / 3.0;

}  // namespace

App::App(Clock& c, Renderer* r, AudioDevice* a) : clock(c), renderer(r), audio(a) {
  static uint64_t lastSerial = 0;
  serial_ = ++lastSerial;
  previous_ = current;
  // Applications nest: the newest is current and remembers the one before it, which its destructor
  // puts back. Nested ones must therefore end in the reverse order of their making.
  current = this;
  Time::Bind(&time);
  TweenManager::current = &tweens;
  startReal_ = lastReal_ = clock.Seconds();
}

App::~App() {
  // The nodes go while this application is still current, because a node's destructor calls
  // App::current->Forget, which must reach the scheduler, tweens and input the node was using.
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
  // The request has no pending assets, so StepLoad finds 0 of 0 loaded and activates at once.
  // Waiting for StepLoad lets a behaviour call this from its own Update without its scene being
  // deleted under it.
  load_ = op;  // switches in at the start of the next frame
}

void App::KeepAcrossScenes(Node* node) {
  if (!node || IsKeptAcrossScenes(node)) return;
  if (node == scene_.get() || !node->parent()) {
    log::Warning("{} cannot be kept across scenes: only a node inside a scene can", node->name());
    return;
  }
  // RemoveChild hands over ownership and leaves the node's active state alone, so no OnDisable
  // runs and its routines carry on. From here kept_ is the owner.
  kept_.push_back(node->parent()->RemoveChild(node));
}

bool App::IsKeptAcrossScenes(const Node* node) const {
  return std::any_of(kept_.begin(), kept_.end(), [node](const auto& k) { return k.get() == node; });
}

std::shared_ptr<SceneLoad> App::LoadSceneAsync(int index) {
  auto op = std::make_shared<SceneLoad>();
  op->scene = index;
  // An index out of range loads nothing here; Activate reports it later.
  if (index >= 0 && index < static_cast<int>(scenes_.size()) && scenes_[index].assets) op->pending = scenes_[index].assets();
  op->total = op->pending.size();
  op->allowSceneActivation = true;
  // There is one slot: a load still under way is replaced, and its handle makes no further
  // progress.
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
    // A failed asset is logged and still counted as loaded, so that one bad file cannot hold the
    // scene back for ever. A missing device counts as success.
    if (!ok) log::Warning("cannot load asset {}", req.asset);
    ++op->loaded;
    // The 8 ms are checked after an asset, so each frame loads at least one, however slow it is.
    // With 5 of 10 loaded the progress reads 0.45.
    if (clock.Seconds() - start > 0.008) break;
  }
  // Exactly 0.9 once everything is in, so that a caller may test progress >= 0.9.
  op->progress_ = op->loaded < op->total ? 0.9f * static_cast<float>(op->loaded) / static_cast<float>(op->total) : 0.9f;
  if (op->loaded < op->total || !op->allowSceneActivation) return;
  // The slot is emptied before the switch, so that a load requested by an Awake of the new scene
  // stays queued for the next frame. The local op keeps the request alive until it is marked done.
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
  // The old scene is deleted before the new one is built, so the two never exist together. Slots
  // its behaviours leave empty stay in the list, which keeps "first" a valid border between old
  // and new.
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
  // Only game time is held back. After 5 s away with a timeScale of 0.5, deltaTime is at most 1/6
  // s while unscaledDeltaTime is the full 5 s.
  if (resumed_) {
    gameDelta = std::min(gameDelta, kResumeMaxDelta);
    resumed_ = false;
  }
  time.unscaledDeltaTime = realDelta;
  time.unscaledTime = now - startReal_;
  time.deltaTime = gameDelta * time.timeScale;
  time.time += time.deltaTime;
  ++time.frameCount;

  // Before the list sizes are taken below, so a scene switched in now has its Start and first
  // Update in this same frame.
  StepLoad();
  input.Process(*this);

  // Only the behaviours made before this point take part in this frame; ones made by a Start,
  // an Update or a routine join the next one. Each list keeps the order they were made in.
  const size_t unstarted = unstarted_.size(), updaters = updaters_.size(), lateUpdaters = lateUpdaters_.size();
  bool anyStarted = false;
  for (size_t i = 0; i < unstarted; ++i) {
    Behaviour* b = unstarted_[i];
    // An inactive behaviour stays in the list and is asked again each frame until it is active.
    // The flag is set before Start so that Start cannot run twice.
    if (b && !b->started_ && b->activeInHierarchy()) {
      b->started_ = true;
      anyStarted = true;
      b->Start();
    }
  }
  if (anyStarted) std::erase_if(unstarted_, [](const Behaviour* b) { return b && b->started_; });
  for (size_t i = 0; i < updaters; ++i) {
    Behaviour* b = updaters_[i];
    if (b && b->started_ && b->activeInHierarchy()) {
      b->Update();
      // The base Update has just cleared the flag. The list is thinned only after the loops, since
      // erasing here would shift the entries the index has yet to reach.
      if (!b->ownUpdate_) thinUpdaters_ = true;
    }
  }
  scheduler.Tick();
  tweens.Update(time.time, time.unscaledTime);
  for (size_t i = 0; i < lateUpdaters; ++i) {
    Behaviour* b = lateUpdaters_[i];
    if (b && b->started_ && b->activeInHierarchy()) {
      b->LateUpdate();
      if (!b->ownLateUpdate_) thinUpdaters_ = true;
    }
  }
  FlushDestroyed();
  // No list is being walked any more, so emptied slots can go, including those from the flush just
  // above.
  if (compactBehaviours_) {
    for (auto* list : {&behaviours_, &unstarted_, &updaters_, &lateUpdaters_}) std::erase(*list, nullptr);
    compactBehaviours_ = false;
  }
  if (thinUpdaters_) {
    std::erase_if(updaters_, [](const Behaviour* b) { return b && !b->ownUpdate_; });
    std::erase_if(lateUpdaters_, [](const Behaviour* b) { return b && !b->ownLateUpdate_; });
    thinUpdaters_ = false;
  }
}

void App::Draw() {
  if (!renderer) return;
  auto items = BuildDrawList(scene_.get());
  renderer->Begin(clearColor);
  const Rect* clip = nullptr;
  Rect current{};
  for (const auto& item : items) {
    // The renderer hears of a clip only when it changes: two items in the same rectangle followed
    // by an unclipped one cost two SetClip calls, not three.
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

Node* App::Raycast(Vec2 p) { return FindHit(scene_.get(), p); }

void App::Pause() {
  if (paused_) return;
  paused_ = true;
  // By index, with a null check: a handler may register behaviours, which can move the vector's
  // storage, or unregister them, which empties slots.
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
  // Set on every call, while the signal below goes out once.
  quitRequested_ = true;
  if (quitSent_) return;
  quitSent_ = true;
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    if (Behaviour* b = behaviours_[i]; b && b->activeInHierarchy()) b->OnApplicationQuit();
  }
}

void App::Register(Behaviour* b) {
  for (auto* list : {&behaviours_, &unstarted_, &updaters_, &lateUpdaters_}) list->push_back(b);
}

void App::Unregister(Behaviour* b) {
  for (auto* list : {&behaviours_, &unstarted_, &updaters_, &lateUpdaters_}) {
    for (auto& entry : *list) {
      // Emptied, not erased: this may be called from inside one of the loops over these lists,
      // whose indices must stay valid.
      if (entry == b) entry = nullptr;
    }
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

// Called from the node's destructor. It drops what this application holds under the node's
// address, so that no routine, delayed call, tween, event or provider reaches a dead node.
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
  // Providers come last, so one whose key is "scene", say, replaces the value written above.
  for (const auto& p : providers_) s[p.key] = p.fn();
  return s;
}

}  // namespace engine
