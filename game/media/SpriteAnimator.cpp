/*
 * Plays named lists of sprites by a routine that puts one sprite name after another on an image.
 * SetAnim copies the chosen record from anims into the playing fields and starts FrameRoutine,
 * which calls ShowFrame for each frame number and handles the end. Since the routine reads the
 * copies, most edits to a record take effect at its next SetAnim. animFrame_ holds the running
 * routine's id, and stopAnim clears it before another begins, so one routine drives the image at a
 * time.
 */
#include "media/SpriteAnimator.h"

#include "engine/scene/Widgets.h"

#include <algorithm>

SpriteAnimator::SpriteAnimator(std::string name) : engine::Behaviour(std::move(name)) {}

// Despite its name this is seconds per frame: 0.1 at speed 2 gives 0.05, at speed 0.5 gives 0.2. A
// speed of zero or less counts as 1, which also avoids dividing by zero.
float SpriteAnimator::frameRate() const {
  if (AnimationSpeed == 1 || AnimationSpeed <= 0) return _frameRate;
  return _frameRate / AnimationSpeed;
}

engine::Image* SpriteAnimator::Target() {
  if (!spriteUI) spriteUI = dynamic_cast<engine::Image*>(parent());
  return spriteUI;
}

SpriteAnimator::VxAnimation* SpriteAnimator::Find(const std::string& key) {
  for (auto& a : anims) {
    if (a.key == key) return &a;
  }
  return nullptr;
}

// Does nothing at all while inactive. An empty or unknown key plays the first animation, though
// currentAnimKey keeps the key that was asked for.
void SpriteAnimator::SetAnim(const std::string& key) {
  if (!activeInHierarchy()) return;
  stopAnim();
  currentAnimKey = key;
  VxAnimation* a = key.empty() ? nullptr : Find(key);
  if (!a && !anims.empty()) a = &anims.front();
  if (!a) return;
  sprites = a->sprites;
  keyframe = a->keyframe;
  loop = a->loop;
  _frameRate = a->frameRate;
  nextAnimKey = a->nextAnimKey;
  _animEndEvent = a->animEndEvent;
  _animEndListeners = a->AnimEndListeners;
  _frameEvents = a->frameEvents;
  currentFrame = 0;
  // With key frames {0, 3, 7} the last frame is 7, so they must be in ascending order; without
  // them, five sprites give 4. An empty sprite list gives -1.
  maxFrame = !keyframe.empty() ? keyframe.back() : static_cast<int>(sprites.size()) - 1;
  animFrame_ = StartRoutine(FrameRoutine());
}

void SpriteAnimator::SetAnimEndAction(const std::string& key, std::function<void()> animEndAction) {
  if (VxAnimation* a = Find(key)) a->animEndEvent = std::move(animEndAction);
}

void SpriteAnimator::stopAnim() {
  if (animFrame_) StopRoutine(animFrame_);
  animFrame_ = 0;
}

// Continues from currentFrame. After a finished animation that is its last frame, so resetOnPlay
// has to come first to play it from the start.
void SpriteAnimator::playAnim() {
  if (!activeInHierarchy()) return;
  stopAnim();
  animFrame_ = StartRoutine(FrameRoutine());
}

engine::Routine SpriteAnimator::FrameRoutine() {
  for (;;) {
    if (!pause) {
      // Tested before showing, so the last frame is held for its full time before the end actions
      // run.
      if (currentFrame > maxFrame) {
        // Called through a copy, because the action may call SetAnim, which replaces _animEndEvent
        // while it is running.
        auto endAction = _animEndEvent;
        if (endAction) endAction();
        _animEndListeners.Raise();
        if (!loop) {
          // Cleared before SetAnim below, whose stopAnim would otherwise stop the very routine
          // that is running here.
          animFrame_ = 0;
          currentFrame = maxFrame;
          if (deactiveOnAnimEnd) SetActive(false);
          if (!nextAnimKey.empty()) SetAnim(nextAnimKey);
          co_return;
        }
        currentFrame = 0;
      }
      ShowFrame(currentFrame);
      ++currentFrame;
    }
    co_await engine::WaitForSeconds(frameRate());
  }
}

void SpriteAnimator::ShowFrame(int f) {
  if (!keyframe.empty()) {
    // Numbers between key frames still take their time but leave the earlier sprite up: with {0,
    // 3}, sprite 0 stays for three steps.
    if (std::find(keyframe.begin(), keyframe.end(), f) == keyframe.end()) return;
  }
  if (f < 0 || f >= static_cast<int>(sprites.size())) return;
  shown_ = sprites[f];
  if (engine::Image* img = Target()) img->sprite = shown_;
  for (size_t i = 0; i < _frameEvents.size(); ++i) {
    if (_frameEvents[i].frameNum != f) continue;
    _frameEvents[i].frameListeners.Raise();
    if (auto action = _frameEvents[i].frameEvent) {
      // The record is erased before its action runs, and the action is a copy, so the action may
      // itself replace the event list. Just the playing copy loses the record; the next SetAnim
      // brings it back.
      if (_frameEvents[i].playOnce) _frameEvents.erase(_frameEvents.begin() + static_cast<long>(i));
      action();
    }
    break;  // one record per frame
  }
}

// For the default animation the playing sprites change at once, while maxFrame and the playing key
// frames stay until the next SetAnim. ShowFrame's range check covers a list that became shorter.
void SpriteAnimator::SetSpriteAnim(const std::string& key, const std::vector<std::string>& newSprites) {
  VxAnimation* a = Find(key);
  if (!a) return;
  a->sprites = newSprites;
  a->keyframe.clear();
  if (key == defaultAnimKey) sprites = a->sprites;
}

void SpriteAnimator::setSpriteAnim(const std::string& key, const std::vector<std::string>& newSprites, std::function<void()> animEnd) {
  VxAnimation* a = Find(key);
  if (!a) return;
  a->animEndEvent = std::move(animEnd);
  a->sprites = newSprites;
  a->keyframe.clear();
  if (key == defaultAnimKey) sprites = a->sprites;
}

void SpriteAnimator::setSpriteAnim(const std::string& key, const std::vector<std::string>& newSprites, std::vector<int> newKeyframe,
                                   float framerate, std::function<void()> animEnd) {
  VxAnimation* a = Find(key);
  if (!a) return;
  a->animEndEvent = std::move(animEnd);
  a->sprites = newSprites;
  a->keyframe = std::move(newKeyframe);
  a->frameRate = framerate;
  if (key == defaultAnimKey) sprites = a->sprites;
}

void SpriteAnimator::SetDefalutsKeyFrame(const std::string& key) {
  for (auto& a : anims) {
    if (a.key != key) continue;
    a.keyframe.clear();
    for (int i = 0; i < static_cast<int>(a.sprites.size()); ++i) a.keyframe.push_back(i);
  }
}

// Reaches the playing animation at its next SetAnim. If two records name the same frame, the one
// added first is used.
void SpriteAnimator::SetFrameEvent(const std::string& key, int frameNum, std::function<void()> event, bool playOnce) {
  for (auto& a : anims) {
    if (a.key != key) continue;
    FrameEvent fe;
    fe.frameNum = frameNum;
    fe.frameEvent = event;
    fe.playOnce = playOnce;
    a.frameEvents.push_back(std::move(fe));
  }
}

void SpriteAnimator::OnEnable() {
  Target();
  if (animationStartOnEnabled) SetAnim(defaultAnimKey);
}

void SpriteAnimator::OnDisable() { stopAnim(); }
