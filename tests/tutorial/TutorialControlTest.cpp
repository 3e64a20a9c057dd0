// The first-play tutorial can never be stuck: from every step, whatever a careless player does
// (taps and drags anywhere, the back key, a second finger), following the finger afterwards
// always reaches the end. Its finger's circle stands where each lesson needs it, and a player
// moving to this machine can bring a save code in before the tutorial ends.
#include "support/SettingsSteps.h"
#include "support/TutorialSteps.h"

#include "ui/Layout.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <vector>

namespace {

using engine::Vec2;
using nlohmann::json;
using namespace testing_support;

constexpr const char* kLessonSteps[] = {"firstBuy", "secondeBuy", "dragAndMerge", "dragField", "boxShow", "backToCell", "dragAndMerge2", "dragField2"};

// A player who does anything but what the finger asks: taps and drags over the board's cells,
// the field, the trash, the sort button, the bottom bar's buttons and anywhere at all, the
// back key, a second finger during a drag, and pauses of any length between.
class CarelessPlayer {
 public:
  CarelessPlayer(FirstPlay& g, unsigned seed) : g_(g), rng_(seed) {}

  void Play(int moves) {
    for (int i = 0; i < moves; ++i) {
      if (!g_.State()["running"]) {
        // The quit question answered yes: the player launches the game again.
        g_.Do("restart");
        g_.UntilStarted();
      }
      last_ = OneMove();
      if (g_.State()["running"]) g_.TryDo("advance " + std::to_string(Uniform(0.02f, 0.5f)));
    }
  }
  const std::string& lastMove() const { return last_; }

 private:
  enum Kind { tapCell, dragCell, tapTarget, dragAnywhere, backKey, secondFinger, wait };
  // How often each kind of move comes, in the order of Kind.
  static constexpr int kWeights[] = {4, 8, 4, 2, 1, 2, 1};

  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  Vec2 At(const std::string& path) { return g_.Where(path); }
  // Mostly the open cells, where the lesson's drills are; now and then a locked one.
  Vec2 Cell() {
    std::vector<int> open;
    const json cells = g_.State()["board"]["cells"];
    for (size_t c = 0; c < cells.size(); ++c) {
      if (cells[c]["active"]) open.push_back(static_cast<int>(c));
    }
    const int c = Pick(4) > 0 && !open.empty() ? open[static_cast<size_t>(Pick(static_cast<int>(open.size())))] : Pick(static_cast<int>(cells.size()));
    return At("board/cell" + std::to_string(c));
  }
  Vec2 Anywhere() { return {Uniform(0, layout::kCanvas.x), Uniform(0, layout::kCanvas.y)}; }
  Vec2 Field() { return {Uniform(layout::kField.x, layout::kField.x + layout::kField.w), Uniform(layout::kField.y, layout::kField.y + layout::kField.h)}; }
  Vec2 Target() {
    static constexpr const char* kButtons[] = {"trash", "sort", "bottombar/shop", "bottombar/buy", "bottombar/upgrade", "bottombar/achievement", "bottombar/speed"};
    switch (Pick(4)) {
      case 0: return Cell();
      case 1: return Field();
      case 2: return At(kButtons[Pick(static_cast<int>(std::size(kButtons)))]);
      default: return Anywhere();
    }
  }
  Kind PickKind() {
    int r = Pick(std::accumulate(std::begin(kWeights), std::end(kWeights), 0));
    int k = 0;
    while (r >= kWeights[k]) r -= kWeights[k++];
    return static_cast<Kind>(k);
  }
  std::string OneMove() {
    std::string m;
    switch (PickKind()) {
      case tapCell: m = "tap " + PointText(Cell()); break;
      case dragCell: m = "drag " + PointText(Cell()) + " " + PointText(Target()); break;
      case tapTarget: m = "tap " + PointText(Target()); break;
      case dragAnywhere: m = "drag " + PointText(Anywhere()) + " " + PointText(Anywhere()); break;
      case backKey: m = "key back"; break;
      case secondFinger: {
        Vec2 from = Cell(), to = Target(), other = Target();
        g_.DragWhileTapping(from, to, other);
        return "drag " + PointText(from) + " " + PointText(to) + " with a tap at " + PointText(other);
      }
      case wait: m = "advance " + std::to_string(Uniform(0.1f, 3)); break;
    }
    g_.TryDo(m);
    return m;
  }

  FirstPlay& g_;
  std::mt19937 rng_;
  std::string last_;
};

class FromEveryStep : public testing::TestWithParam<const char*> {};

// Rounds of careless moves from the step, each in a new game and each followed by the finger
// to the end, so that a state the careless player would leave again is still met by the finger.
TEST_P(FromEveryStep, AnythingThePlayerDoesLeavesAFingerThatLeadsToTheEnd) {
  const std::string step = GetParam();
  constexpr int kRounds = 6, kMoves = 50;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    FirstPlay g("careless-" + step);
    ASSERT_TRUE(g.TryFollowUntil(step)) << g.Tutorial();
    const auto index = static_cast<unsigned>(std::find(std::begin(kLessonSteps), std::end(kLessonSteps), step) - std::begin(kLessonSteps));
    CarelessPlayer player(g, 1000u * static_cast<unsigned>(round) + index);  // the same moves every run
    player.Play(kMoves);
    const json before = g.State();
    const bool ended = g.TryFollowUntil("end", 60);
    EXPECT_TRUE(ended) << "stuck at " << g.Step() << " after " << player.lastMove() << "\nwhen the finger took over: "
                       << before["tutorial"] << "\n"
                       << before["panels"] << "\n"
                       << before["board"]["cells"];
  }
}

INSTANTIATE_TEST_SUITE_P(TutorialControl, FromEveryStep, testing::ValuesIn(kLessonSteps));

// Mid-lesson the interface answers no finger: a second one that taps the quick-buy strip, the
// shop or the sort button while the lesson's drill is dragged buys nothing and opens nothing
// (drills bought mid-lesson would take the cells the box and the second merge need).
TEST(TutorialControl, ASecondFingerDuringTheLessonsDragReachesNothingElse) {
  struct Case {
    const char* step;
    const char* dropOn;  // a refused drop keeps the step; the field lesson goes on
    const char* otherFinger;
  };
  const Case cases[] = {
      {"dragAndMerge", "board/cell3", "bottombar/buy/content/button0"},
      {"dragAndMerge", "board/cell3", "bottombar/shop"},
      {"dragAndMerge", "board/cell3", "sort"},
      {"dragField", "field", "bottombar/buy/content/button0"},
  };
  FirstPlay g("second-finger");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.step) + ", a tap on " + c.otherFinger);
    g.FollowUntil(c.step);
    g.UntilFingerShows();
    const json before = g.State();
    const json f = before["tutorial"]["finger"];
    g.DragWhileTapping({f["from"][0].get<float>(), f["from"][1].get<float>()}, g.Where(c.dropOn), g.Where(c.otherFinger));
    g.Do("advance 0.5");
    const json after = g.State();
    EXPECT_EQ(after["shop"]["purchaseCounts"], before["shop"]["purchaseCounts"]) << "nothing bought";
    EXPECT_TRUE(after["panels"]["open"].empty());
    // (Cell 1 is the lesson's: the box comes there after the field lesson.)
    for (int cell = 2; cell < 4; ++cell) EXPECT_EQ(Cell(after, cell), Cell(before, cell)) << "cell " << cell;
  }
}

// The finger's circle in each step, once it has shrunk: on the buy button's drill; between the two
// drills of a merge; half-way from the drill of cell 0 to the field's point where drills are
// sent to work; on the box; on the drill to call back. The circle is 16 px wide per unit of
// its size: 8 for a tap, 10 for a merge, 15 for the field.
TEST(TutorialControl, TheCircleStandsWhereEachLessonNeedsItAndIsAsLargeAsItsLesson) {
  struct Case {
    const char* step;
    Vec2 at;
    float size;
  };
  const Vec2 cell0{96, 752}, cell1{228, 752}, buy{250, 1145}, field{360, 420};
  const Case cases[] = {
      {"firstBuy", buy, 128},
      {"secondeBuy", buy, 128},
      {"dragAndMerge", (cell0 + cell1) * 0.5f, 160},
      {"dragField", (cell0 + field) * 0.5f, 240},
      {"boxShow", cell1, 128},
      {"backToCell", cell0, 128},
      {"dragAndMerge2", (cell0 + cell1) * 0.5f, 160},
      {"dragField2", (cell0 + field) * 0.5f, 240},
  };
  FirstPlay g("circle");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    g.FollowUntil(c.step);
    g.UntilFingerShows();
    const json f = g.Tutorial()["finger"];
    ASSERT_TRUE(f["circle"]);
    EXPECT_NEAR(f["circleAt"][0].get<float>(), c.at.x, 0.5f);
    EXPECT_NEAR(f["circleAt"][1].get<float>(), c.at.y, 0.5f);
    EXPECT_NEAR(f["circleSize"].get<float>(), c.size, 0.5f);
  }
}

// Over the buy button the finger points down at the drill from above: neither its picture nor
// its circle lies on the price, and its tip (where the player taps) is on the button.
TEST(TutorialControl, TheFingerOnTheBuyButtonLeavesThePriceInSight) {
  FirstPlay g("finger-price");
  for (const char* step : {"firstBuy", "secondeBuy"}) {
    SCOPED_TRACE(step);
    g.FollowUntil(step);
    g.UntilFingerShows();
    const engine::Node* hand = g.app().scene()->Find("finger/tap");
    const engine::Node* button = g.app().scene()->Find("bottombar/buy/content/button0");
    const engine::Node* price = g.app().scene()->Find("bottombar/buy/content/button0/pill/price");
    ASSERT_TRUE(hand && button && price);
    ASSERT_TRUE(hand->activeInHierarchy());
    EXPECT_TRUE(engine::Rect::Intersect(hand->WorldRect(), price->WorldRect()).Empty()) << "the finger covers the price";
    const engine::Node* circle = g.app().scene()->Find("finger/circle");
    EXPECT_TRUE(engine::Rect::Intersect(circle->WorldRect(), price->WorldRect()).Empty()) << "the circle crosses the price";
    const json at = g.Tutorial()["finger"]["at"];
    EXPECT_TRUE(button->WorldRect().Contains({at[0].get<float>(), at[1].get<float>()}));
  }
}

// A player moving to this machine brings the save code in during the first play: the gear
// answers in every step, and the game starts again on the imported save, whose own tutorial
// state governs. A finished game plays freely; a game from before the first purchase meets
// the tutorial from its start; a game exported mid-lesson (drills on its board) plays freely
// with the drills it paid for. No finger is left from the lesson the import cut short.
TEST(TutorialControl, ASaveCodeComesInDuringTheTutorialAndItsOwnTutorialStateGoverns) {
  std::map<std::string, std::string> codes;
  {
    GameSteps done("import-finished");
    done.PutDrills({3, 5});
    OpenSettings(done);
    codes["finished"] = ExportCode(done);
  }
  {
    FirstPlay fresh("import-fresh");
    OpenSettings(fresh);
    codes["fresh"] = ExportCode(fresh);
    CloseSettings(fresh);
    fresh.FollowUntil("dragField");
    fresh.UntilFingerShows();
    OpenSettings(fresh);
    codes["midLesson"] = ExportCode(fresh);
  }
  struct Case {
    const char* during;
    const char* code;
    const char* after;
    std::vector<int> levels;  // of cells 0 and 1 after the import (0: empty)
  };
  const Case cases[] = {
      {"firstBuy", "finished", "end", {3, 5}},
      {"dragAndMerge", "finished", "end", {3, 5}},
      {"boxShow", "fresh", "firstBuy", {0, 0}},
      {"dragField2", "midLesson", "end", {2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " during " + c.during);
    FirstPlay g(std::string("import-") + c.during);
    g.FollowUntil(c.during);
    g.UntilFingerShows();
    OpenSettings(g);
    json shown = ImportCode(g, codes[c.code]);
    ASSERT_FALSE(shown.is_null()) << "the import asks before it replaces the game";
    ConfirmImport(g);
    g.Do("advance 0.8");
    json s = g.State();
    const bool finished = std::string(c.after) == "end";
    EXPECT_EQ(s["tutorial"]["state"], c.after);
    EXPECT_EQ(s["tutorial"]["NowTutorial"], !finished);
    EXPECT_EQ(s["tutorial"]["saving"], finished);
    EXPECT_EQ(s["tutorial"]["interfaceInput"], finished);
    EXPECT_EQ(s["tutorial"]["finger"]["kind"], finished ? "none" : "tap");
    EXPECT_EQ(s["tutorial"]["finger"]["mask"], !finished);
    for (int cell = 0; cell < 2; ++cell) EXPECT_EQ(Cell(s, cell).value("level", 0), c.levels[static_cast<size_t>(cell)]) << cell;
    if (!finished) EXPECT_TRUE(g.TryFollowUntil("end")) << "and the lesson leads to its end";
  }
}

}  // namespace
