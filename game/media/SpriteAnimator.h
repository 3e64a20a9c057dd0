#pragma once
// Frame-by-frame sprite animations on an image: a list of named animations, one playing at a
// time, each with its frame duration, looping or not, optional key frames, events on given
// frames, an action at its end and an animation to continue with.
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Image;
}

class SpriteAnimator : public engine::Behaviour {
 public:
  struct FrameEvent {
    int frameNum = 0;
    engine::Event<> frameListeners;
    std::function<void()> frameEvent;
    bool playOnce = false;
  };
  struct VxAnimation {
    std::string key;
    std::vector<std::string> sprites;  // asset names, by frame number
    std::vector<int> keyframe;         // empty: every frame
    bool loop = true;
    float frameRate = 0.1f;            // seconds each frame is held
    std::string nextAnimKey;
    std::function<void()> animEndEvent;
    std::vector<FrameEvent> frameEvents;
    engine::Event<> AnimEndListeners;
  };

  explicit SpriteAnimator(std::string name = "animator");

  std::string defaultAnimKey;
  std::vector<VxAnimation> anims;
  std::string currentAnimKey;
  // The image the frames are shown on; when not set, the image this animator is attached to.
  engine::Image* spriteUI = nullptr;
  bool animationStartOnEnabled = false;
  bool deactiveOnAnimEnd = false;
  float AnimationSpeed = 1;
  bool pause = false;

  // The playing animation's data.
  std::vector<std::string> sprites;
  std::vector<int> keyframe;
  bool loop = true;
  std::string nextAnimKey;
  int currentFrame = 0;
  int maxFrame = 0;

  float frameRate() const;
  void setFrameRate(float seconds) { _frameRate = seconds; }

  void SetAnim(const std::string& key);
  template <class T>
  void SetAnim(const T& key) {
    SetAnim(fmt::format("{}", key));
  }
  void SetAnimEndAction(const std::string& key, std::function<void()> animEndAction);
  void stopAnim();
  void playAnim();
  void resetOnPlay() { currentFrame = 0; }
  void ChangeCurrentFrameRate(float framerate) { _frameRate = framerate; }
  void SetSpriteAnim(const std::string& key, const std::vector<std::string>& newSprites);
  void setSpriteAnim(const std::string& key, const std::vector<std::string>& newSprites, std::function<void()> animEnd);
  void setSpriteAnim(const std::string& key, const std::vector<std::string>& newSprites, std::vector<int> newKeyframe, float framerate,
                     std::function<void()> animEnd);
  void SetDefalutsKeyFrame(const std::string& key);
  void SetFrameEvent(const std::string& key, int frameNum, std::function<void()> event, bool playOnce);

  bool playing() const { return animFrame_ != 0 && IsRoutineRunning(animFrame_); }
  const std::string& shownSprite() const { return shown_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  VxAnimation* Find(const std::string& key);
  engine::Routine FrameRoutine();
  void ShowFrame(int f);
  engine::Image* Target();

  float _frameRate = 0.1f;
  std::function<void()> _animEndEvent;
  engine::Event<> _animEndListeners;
  std::vector<FrameEvent> _frameEvents;
  engine::Scheduler::Id animFrame_ = 0;
  std::string shown_;
};
