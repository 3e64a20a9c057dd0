#pragma once
// The fairystone burst of a level-up or achievement reward: gems spread over a dimmed screen,
// then fly one after another to the fairystone display. Also the small-coin burst of a
// level-up's gold. Looks only: the rewards are credited where they are earned.
#include "engine/core/Current.h"
#include "engine/core/Tween.h"
#include "engine/scene/Behaviour.h"

#include <nlohmann/json.hpp>

#include <random>
#include <vector>

namespace engine {
class Image;
}
class CoinUIEffectObject;
class GemEffectObject;

class GemEffectControl : public engine::Behaviour, public engine::Current<GemEffectControl> {
 public:
  static constexpr double kShowGap = 0.1, kMoveAfter = 0.5, kHideAfter = 0.7;

  GemEffectControl();

  engine::Image* BackgroundObject = nullptr;
  std::vector<GemEffectObject*> effectObjects;
  std::vector<engine::Vec2> objectsPositions;
  engine::Node* GemPos = nullptr;
  engine::Node* BackEffectObject = nullptr;
  int _count = 0;
  engine::Sequence sequence;
  std::vector<CoinUIEffectObject*> CircleImages;
  std::vector<engine::Node*> CoinPath;
  engine::Node* Center = nullptr;
  double delay = kShowGap;
  bool nowEndAnim = false;
  double coinDelay = 0.05;
  std::vector<engine::Vec2> _path;
  // Canvas pixels per unit of the small coins' spread.
  float unit = 60;

  // A burst of `count` gems: at most as many as there are gem objects.
  void Show(int count);
  void StartEffect();
  void CoinEffect() { StartEffect(); }
  void MoveEnd();
  void Awake() override;
  nlohmann::json StateJson() const;

 private:
  engine::Routine ShowGems();
  engine::Routine MoveGems();
  engine::Routine MoveCoins();
  void EndBurst();
  engine::Scheduler::Id showRoutine_ = 0, moveRoutine_ = 0, coinRoutine_ = 0, moveCall_ = 0, hideCall_ = 0;
  // The spread's own draws: effects must not take draws from the game's random source.
  std::mt19937 spread_{20240611};
};
