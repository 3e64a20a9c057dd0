// The stage advance: a stage ends only when the gold dug in it is strictly greater than its
// reserve, and at most one stage passes per amount.
#include "support/GameSteps.h"

#include "drills/StageData.h"

namespace {

using testing_support::GameSteps;
using testing_support::SourceTable;

TEST(StageData, AStageEndsOnlyWhenTheDugGoldIsStrictlyAboveItsReserve) {
  struct Step {
    int64_t dug;
    int stage;
    const char* inStage;
  };
  // Reserves: 1000, 2000, 3000. Each step digs its amount, as a drill's tick would.
  const Step steps[] = {
      {999, 1, "999"},
      {1, 1, "1000"},     // at the reserve: not yet
      {1, 2, "0"},        // one more: the next stage, from nothing
      {2000, 2, "2000"},  // at stage 2's reserve: not yet
      {1, 3, "0"},
      {1000000, 4, "0"},  // a huge amount passes one stage only; the rest is not carried over
  };
  auto stages = SourceTable("stageData");
  for (int i = 0; i < 3; ++i) stages[static_cast<size_t>(i)]["goldReserve"] = std::to_string(1000 * (i + 1));
  GameSteps g("stage-boundary", {{"stageData", stages}});
  int n = 0;
  for (const Step& step : steps) {
    StageData::current->AddGoldReserve(BigInt(step.dug));
    auto s = g.State();
    EXPECT_EQ(s["stage"]["stage"], step.stage) << "step " << n;
    EXPECT_EQ(s["stage"]["dug"], step.inStage) << "step " << n;
    ++n;
  }
}

}  // namespace
