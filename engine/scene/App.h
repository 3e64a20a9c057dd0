#pragma once
// The running application: the frame loop, the scenes, and the pause, resume and quit signals.
// One frame: input events, every behaviour's Update, the routines and delayed calls that are
// due, the tweens, every LateUpdate, then (when a back end asks) drawing. The clock is sampled
// once at the start of the frame. App::current is the live application. The walks of the tree
// that drawing and the pointer use are in SceneWalk.
#include "engine/core/Clock.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/scene/Input.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioDevice;
class Behaviour;
class Node;
class Renderer;

// An asset a scene loads before it switches in: its name and the size it is drawn at.
struct AssetRequest {
  std::string asset;
  Vec2 size;
};

struct SceneInfo {
  std::string name;
  std::function<std::vector<AssetRequest>()> assets;  // may be empty
  std::function<std::unique_ptr<Node>()> build;
};

// A scene loading in the background, one asset at a time, between frames.
class SceneLoad {
 public:
  // 0 … 0.9 while loading; it stays at 0.9 while activation is held back, 1 once switched in.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class App;
  int scene = 0;
  std::vector<AssetRequest> pending;
  size_t total = 0, loaded = 0;
  float progress_ = 0;
  bool done_ = false;
};

class App {
 public:
  static App* current;

  // The renderer and the audio device may be null (no drawing, no sound).
  App(Clock& clock, Renderer* renderer, AudioDevice* audio);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  FrameTime time;
  Scheduler scheduler;
  TweenManager tweens;
  Input input;
  Clock& clock;
  Renderer* renderer;
  AudioDevice* audio;
  // The device's calendar clock (null: the system's).
  DeviceClock* deviceClock = nullptr;

  // Game time never advances by more than this in one frame (0: no limit).
  double maxDeltaTime = 0;
  // Frame pacing wishes for the back end: -1 is the platform's default.
  int targetFrameRate = -1;
  bool vsync = true;
  Color clearColor = Color::Rgb(0x101018);

  // ---- scenes
  int AddScene(SceneInfo info);
  // Switches to the scene now (its assets load on first use).
  void LoadScene(int index);
  std::shared_ptr<SceneLoad> LoadSceneAsync(int index);
  Node* scene() const { return scene_.get(); }
  const std::string& sceneName() const { return sceneName_; }
  int sceneIndex() const { return sceneIndex_; }
  // Takes the node out of its scene and keeps it (with its routines) until it is destroyed or
  // the application ends, whatever scenes come and go. Kept nodes are not drawn and catch no
  // pointer: this is for components without looks. The scene root itself cannot be kept.
  void KeepAcrossScenes(Node* node);
  bool IsKeptAcrossScenes(const Node* node) const;

  // ---- frames
  void Frame();
  void Draw();
  // The topmost node under the point that catches the pointer, or null.
  Node* Raycast(Vec2 canvasPoint);

  // ---- the application's signals
  void Pause();
  void Resume();
  bool paused() const { return paused_; }
  // Sends the quit signal (once) and asks the back end to end the run.
  void Quit();
  bool quitRequested() const { return quitRequested_; }

  // Tells one application apart from another one made later in the same process (a restarted
  // headless game, the next test), even when it lives at the same address.
  uint64_t serial() const { return serial_; }

  // ---- bookkeeping for nodes
  void Register(Behaviour* b);
  void Unregister(Behaviour* b);
  void QueueDestroy(Node* n);
  void Forget(Node* n);

  // ---- the game state as one JSON object (for the headless driver and tests)
  void AddStateProvider(const void* owner, std::string key, std::function<nlohmann::json()> fn);
  void RemoveStateProviders(const void* owner);
  nlohmann::json State() const;

 private:
  void StepLoad();
  void Activate(int index);
  void FlushDestroyed();

  struct Provider {
    const void* owner;
    std::string key;
    std::function<nlohmann::json()> fn;
  };

  App* previous_ = nullptr;
  std::vector<SceneInfo> scenes_;
  std::unique_ptr<Node> scene_;
  std::vector<std::unique_ptr<Node>> kept_;
  uint64_t serial_ = 0;
  std::string sceneName_;
  int sceneIndex_ = -1;
  std::shared_ptr<SceneLoad> load_;
  std::vector<Behaviour*> behaviours_;  // every live one, in the order they were made
  // The same order, thinned: the ones not started yet, and the ones whose Update or LateUpdate
  // may be their own. The frame walks these.
  std::vector<Behaviour*> unstarted_, updaters_, lateUpdaters_;
  bool thinUpdaters_ = false;
  std::vector<Node*> destroyQueue_;
  std::vector<Provider> providers_;
  double lastReal_ = 0;
  double startReal_ = 0;
  bool paused_ = false;
  bool resumed_ = false;
  bool quitRequested_ = false;
  bool quitSent_ = false;
  bool compactBehaviours_ = false;
};

}  // namespace engine
