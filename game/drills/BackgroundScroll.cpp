/*
 * Scrolls a stack of ground layers upward in short bursts. Awake stacks the layers, SetSky decides
 * whether the surface still shows above them, and a call to Move opens a short window in which
 * Update shifts the layers and the sky. SetSpeed only records the pace: nothing scrolls until Move
 * is called.
 */
#include "drills/BackgroundScroll.h"

#include "drills/BackgroundScrollObject.h"
#include "drills/BackgroundScrollSky.h"
#include "drills/FieldStrata.h"
#include "drills/StageData.h"
#include "engine/core/Time.h"

#include <algorithm>

BackgroundScroll::BackgroundScroll() : engine::Behaviour("scroll") {}

void BackgroundScroll::Awake() {
  // A column, the first layer on top.
  float s = columnTop;
  for (BackgroundScrollObject* layer : ScrollObjects) {
    layer->top = columnTop;
    // Wholly above the field: its centre a half height over the field's top.
    layer->resetVal = columnTop - viewTop + layer->height;
    // localPosition is the layer's centre and height is half its size: with columnTop 50 and
    // height 100 the first centre lies at 150, and an equally tall second one at 350.
    layer->localPosition = {0, s + layer->height};
    s += layer->height * 2;
  }
}

void BackgroundScroll::SetSpeed(float speed) {
  speed_ = speed;
  for (BackgroundScrollObject* layer : ScrollObjects) layer->speed = speed;
  if (skyObject) skyObject->speed = speed;
}

void BackgroundScroll::Move() {
  moving_ = true;
  for (BackgroundScrollObject* layer : ScrollObjects) layer->nowMove = true;
  if (skyObject) skyObject->nowMove = true;
  // Every tick keeps the field moving for 0.4 s from that tick.
  if (stopCall_) CancelInvoke(stopCall_);
  stopCall_ = Invoke(kMoveTime, [this] { stop(); });
}

void BackgroundScroll::stop() {
  // Forgotten here so that the next Move does not cancel a call that has already run.
  stopCall_ = 0;
  moving_ = false;
  for (BackgroundScrollObject* layer : ScrollObjects) layer->nowMove = false;
  if (skyObject) skyObject->nowMove = false;
}

void BackgroundScroll::SetSky() {
  int stage = StageData::current ? StageData::current->currentStage() : 1;
  bool surface = FieldStrata::StratumOf(stage) == 0;
  if (!skyObject) return;
  skyObject->SetActive(surface);
  // canMove is also the guard against lifting twice: once it is false, a later call leaves the
  // column where it is.
  if (!surface && skyObject->canMove) {
    skyObject->canMove = false;
    // No surface above: the column is lifted to fill the field from its top.
    float lift = columnTop - viewTop;
    // With columnTop 50 and viewTop -150 the lift is 200, which takes the first layer's upper edge
    // from 50 to -150.
    Rise(lift);
  }
}

void BackgroundScroll::Rise(float pixels) {
  risen_ += pixels;
  for (BackgroundScrollObject* layer : ScrollObjects) layer->Rise(pixels);
}

void BackgroundScroll::Update() {
  if (!moving_ || speed_ <= 0) return;
  // One level-1 drill without bonuses gives speed 0.05, so 1.8 pixels a second, raised to 20; at
  // speed 1 the 36 pixels stand.
  float step = std::max(speed_ * unit, kMinPixelsPerSecond) * engine::Time::deltaTime();
  Rise(step);
  if (skyObject && skyObject->nowMove && skyObject->canMove) skyObject->Rise(step);
}

nlohmann::json BackgroundScroll::StateJson() const {
  nlohmann::json layers = nlohmann::json::array();
  for (const BackgroundScrollObject* layer : ScrollObjects) layers.push_back(layer->localPosition.y);
  return {{"moving", moving_},
          {"speed", speed_},
          {"risen", risen_},
          {"layers", layers},
          {"sky", skyObject && skyObject->activeSelf()},
          {"skyY", skyObject ? skyObject->localPosition.y : 0.f}};
}
