#pragma once
// A new player's first run, led by the tutorial's finger: the fixture reads what the finger asks
// for from the headless state and does it, as a player who follows it would. Whatever else is
// on screen first (a question, a celebration, any panel) is answered or closed the way a player
// would close it.
#include "support/GameSteps.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

inline std::string PointText(const nlohmann::json& xy) {
  return std::to_string(xy[0].get<float>()) + "," + std::to_string(xy[1].get<float>());
}
inline std::string PointText(engine::Vec2 p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

struct FirstPlay : GameSteps {
  explicit FirstPlay(const std::string& name) : GameSteps(name, {}, {kFirstPlay}) { Do("advance 0.5"); }

  nlohmann::json Tutorial() { return State()["tutorial"]; }
  std::string Step() {
    nlohmann::json s = State();
    return s["running"] ? s["tutorial"]["state"].get<std::string>() : "quit";
  }

  // Deals with what covers the finger, as a player would: a question is answered with its "no"
  // (or its "ok"), the celebration of a new highest drill is closed with its button once it
  // shows, any other panel with the back key; a game that was quit is launched again. False
  // when nothing covered it.
  bool Uncover() {
    nlohmann::json s = State();
    if (!s["running"]) {
      Do("restart");
      UntilStarted();
      Do("advance 0.5");
      return true;
    }
    const nlohmann::json& popup = s["popup"]["shown"];
    if (!popup.is_null()) {
      const auto& buttons = popup["buttons"];
      const bool no = std::find(buttons.begin(), buttons.end(), "no") != buttons.end();
      Do(std::string("tap popup/box/") + (no ? "no" : buttons[0].get<std::string>()));
    } else if (s["maxDrillPanel"]["open"]) {
      if (s["maxDrillPanel"]["closeButton"]) Do("tap maxDrillPanel/box/close");
    } else if (!s["panels"]["open"].empty()) {
      Do("key back");
    } else {
      return false;
    }
    Do("advance 0.8");
    return true;
  }
  // Does what the finger asks, once: a tap where it taps, a drag where it drags; what covers it
  // is dealt with first.
  void FollowOnce() {
    if (Uncover()) return;
    const nlohmann::json f = Tutorial()["finger"];
    if (f["kind"] == "tap") {
      Do("tap " + PointText(f["at"]));
    } else if (f["kind"] == "drag") {
      Do("drag " + PointText(f["from"]) + " " + PointText(f["to"]));
    }
    Do("advance 0.8");
  }
  // Plays on, dealing with what covers the finger but not doing what it asks, until it shows
  // and its circle has shrunk to its size.
  void UntilFingerShows() {
    for (int i = 0; i < 40; ++i) {
      if (!Uncover() && Tutorial()["finger"]["kind"] != "none") {
        Do("advance 0.8");
        return;
      }
      Do("advance 0.1");
    }
    ADD_FAILURE() << "the finger never showed: " << Tutorial();
  }
  // Follows the finger until the tutorial reaches `step`; false if it never does.
  bool TryFollowUntil(const std::string& step, int tries = 40) {
    for (int i = 0; i < tries && Step() != step; ++i) FollowOnce();
    return Step() == step;
  }
  void FollowUntil(const std::string& step) { ASSERT_EQ(TryFollowUntil(step) ? step : Step(), step); }

  // A drag from `from` to `to` while a second finger taps `tap` half-way: the player's other
  // hand on the screen.
  void DragWhileTapping(engine::Vec2 from, engine::Vec2 to, engine::Vec2 tap) {
    // A frame; false once the game has ended (the quit question answered yes).
    auto frame = [this] { return TryDo("frames 1") && host().running(); };
    auto input = [this]() -> engine::Input& { return app().input; };
    input().QueuePointerDown(0, from);
    if (!frame()) return;
    constexpr int kMoves = 12;
    for (int i = 1; i <= kMoves; ++i) {
      input().QueuePointerMove(0, engine::Lerp(from, to, static_cast<float>(i) / kMoves));
      if (!frame()) return;
      if (i == kMoves / 2) {
        input().QueuePointerDown(1, tap);
        if (!frame()) return;
        input().QueuePointerUp(1, tap);
        if (!frame()) return;
      }
    }
    input().QueuePointerUp(0, to);
    frame();
  }

  // Where a node of the scene stands on the canvas.
  engine::Vec2 Where(const std::string& path) { return app().scene()->Find(path)->WorldPosition(); }

  std::string SaveFile() {
    std::ifstream in(dataDir() / "data.bin", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

}  // namespace testing_support
