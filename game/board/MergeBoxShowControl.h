#pragma once
// The pool of boxes that fall onto the board when a boxed drill arrives. The pool is as large
// as the board, so every cell can take a box in the same frame. While a panel covers the
// board the boxes wait, and fall when it closes.
#include "engine/core/Current.h"
#include "engine/scene/Behaviour.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

class MergeBoxShowObject;

class MergeBoxShowControl : public engine::Behaviour, public engine::Current<MergeBoxShowControl> {
 public:
  static constexpr engine::Color kWhite = engine::Color::White();
  static constexpr engine::Color kYellow{1.f, 0.85f, 0.25f, 1.f};

  MergeBoxShowControl();

  std::vector<MergeBoxShowObject*> boxShowObjects;
  // A panel the player opened covers the board (scene/ says which): a box would fall unseen
  // behind it, so it waits and falls once the panel has closed.
  std::function<bool()> BoardCovered;

  // Drops the first free box onto `target`; `moveEndAction` runs when it lands. With every box
  // in the air the action runs at once: a piece must never wait for a box that cannot fall.
  void ShowObject(engine::Color color, engine::Vec2 target, std::function<void()> moveEndAction);
  int Falling() const;
  void Update() override;
  nlohmann::json StateJson() const;

 private:
  struct Waiting {
    engine::Color color;
    engine::Vec2 target;
    std::function<void()> moveEndAction;
  };
  void Drop(engine::Color color, engine::Vec2 target, std::function<void()> moveEndAction);
  std::vector<Waiting> waiting_;
};
