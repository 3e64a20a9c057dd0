// The board as a whole: the trash, the sort button, and the queue of drills that wait for a
// free cell, which lasts across a quit, a restart and a kill.
#include "support/BoardSteps.h"
#include "support/GameSteps.h"

#include "board/MergeControl.h"
#include "bonus/UFORewardControl.h"
#include "text/TextUnit.h"

#include <fmt/format.h>

namespace {

using nlohmann::json;
using testing_support::Cell;
using testing_support::DrillsShown;
using testing_support::GameSteps;
using testing_support::SaveNow;
using testing_support::StaleGoldBoxOnRecord;
using testing_support::StoredNow;

TEST(MergeControl, TrashSortAndTheQueue) {
  GameSteps g("trash-sort");
  g.PutDrills({2, 5, 3});
  g.ThrowAway(0);
  EXPECT_FALSE(Cell(g.State(), 0).contains("level"));

  g.PutDrills({3});                                              // cell 0: level 3
  g.MakeGoldBox(2);                                              // cell 2's level 3
  g.Do("tap sort");
  auto s = g.State();
  EXPECT_EQ(Cell(s, 0)["level"], 5);
  EXPECT_EQ(Cell(s, 1)["level"], 3);
  EXPECT_EQ(Cell(s, 2)["level"], 3);
  int goldBoxes = Cell(s, 1)["goldBox"].get<bool>() + Cell(s, 2)["goldBox"].get<bool>();
  EXPECT_EQ(goldBoxes, 1);
  EXPECT_FALSE(Cell(s, 3).contains("level"));

  // Four cells, three full: two more drills than fit wait in the queue, boxed.
  g.GrantBoxedDrills(1, 3);
  s = g.State();
  EXPECT_EQ(Cell(s, 3)["level"], 1);
  EXPECT_EQ(s["board"]["queue"].size(), 2u);
  EXPECT_FALSE(MergeControl::current->NewMergeObejct(1, false)) << "a full board takes nothing";
  EXPECT_EQ(g.State()["toast"]["shown"], TextUnit::GetText(StringFileName::defaults, "noDrillRot"));
  g.ThrowAway(0);
  s = g.State();
  EXPECT_EQ(Cell(s, 0)["level"], 1) << "a queued drill fills the freed cell";
  EXPECT_TRUE(Cell(s, 0)["boxed"]);
  EXPECT_EQ(s["board"]["queue"].size(), 1u);
}

TEST(MergeControl, NoNewDrillJumpsTheQueueEvenOntoAFreeCell) {
  GameSteps g("queue-first");
  g.GrantBoxedDrills(1, 6);  // four cells taken, two drills queued
  g.SetPlayerLevel(2);       // cell 4 opens, free, while the queue waits
  std::string gold = g.Gold();
  g.Do("tap bottombar/buy");
  auto s = g.State();
  EXPECT_FALSE(Cell(s, 4).contains("level")) << "the bought drill would have jumped the queue";
  EXPECT_EQ(s["board"]["queue"].size(), 2u);
  EXPECT_EQ(s["currency"]["gold"], gold) << "a refused purchase costs nothing";
}

// The UFO's four drills bought for 3 fairystone on a full board, then two drills of an advert.
void BuyUfoDrillsOnAFullBoard(GameSteps& g) {
  g.PutDrills({1, 2, 3, 4});  // level 1: four cells, all taken
  g.AnswerDraws(0, UFORewardControl::kRewardTypes, {static_cast<int>(UFORewardControl::RewardType::fourDrills)});
  g.SetFairystone(3);
  g.OpenUfoReward();
  g.Do("tap ufoPanel/box/fairystone");
  g.GrantBoxedDrills(9, 2);
  g.Do("advance 0.5");  // the panel has gone
}

std::vector<int> Queue(const json& s) { return s["board"]["queue"].get<std::vector<int>>(); }

void Restart(GameSteps& g, const char* how) {
  g.Do(how);
  g.Do("restart");
  g.UntilStarted();
  g.Do("advance 0.5");
}

TEST(MergeControl, DrillsWaitingForACellWaitAgainAfterARestartInOrderAndTheBadgeSaysSo) {
  GameSteps g("queue-restart");
  BuyUfoDrillsOnAFullBoard(g);
  json s = g.State();
  ASSERT_EQ(s["currency"]["fairystone"], 0) << "paid";
  const std::vector<int> waiting = Queue(s);
  ASSERT_EQ(waiting.size(), 6u);
  const int ufo = waiting[0];
  EXPECT_EQ(waiting, (std::vector<int>{ufo, ufo, ufo, ufo, 9, 9}));
  EXPECT_TRUE(s["board"]["queueBadge"]["shown"]);
  EXPECT_EQ(s["board"]["queueBadge"]["count"], "6");
  g.Do("tap board/queue");
  EXPECT_EQ(g.State()["toast"]["shown"], fmt::format("Waiting for a free cell: 4 drills, Lv.{0} · 2 drills, Lv.9", ufo));

  Restart(g, "quit");
  json after = g.State();
  EXPECT_EQ(Queue(after), waiting) << "still waiting, in order";
  EXPECT_EQ(after["board"]["cells"], s["board"]["cells"]);
  EXPECT_TRUE(after["board"]["queueBadge"]["shown"]);
  EXPECT_EQ(after["board"]["queueBadge"]["count"], "6");
  EXPECT_EQ(after["currency"]["fairystone"], 0);

  // A freed cell takes the oldest: it is on its record now and waits no more, across a restart.
  g.ThrowAway(0);
  s = g.State();
  EXPECT_EQ(Cell(s, 0)["level"], ufo);
  EXPECT_TRUE(Cell(s, 0)["boxed"]);
  EXPECT_EQ(Queue(s), (std::vector<int>{ufo, ufo, ufo, 9, 9}));
  EXPECT_EQ(StoredNow().total(), 9) << "four on the board, five waiting, each once";
  Restart(g, "quit");
  after = g.State();
  EXPECT_EQ(Cell(after, 0)["level"], ufo);
  EXPECT_EQ(Queue(after), Queue(s));
  EXPECT_EQ(DrillsShown(after), 9);
  EXPECT_EQ(after["board"]["queueBadge"]["count"], "5");

  // The last waiting drill in: the badge goes, and so does the stored queue.
  for (int i = 1; i <= 5; ++i) {
    g.Do("advance 4");  // the last one in has opened its box
    g.CloseCelebrations();
    g.ThrowAway(i % 4);
  }
  s = g.State();
  EXPECT_TRUE(Queue(s).empty());
  EXPECT_FALSE(s["board"]["queueBadge"]["shown"]);
  EXPECT_FALSE(DataSaveBinary::current->GetString("drillqueue").has_value()) << "nothing waits, nothing stored";
  const engine::Vec2 badge = MergeControl::current->QueueBadge->WorldPosition();
  g.Do(fmt::format("tap {0},{1}", badge.x, badge.y));
  EXPECT_TRUE(g.State()["toast"]["shown"].is_null()) << "a hidden badge takes no tap";
}

TEST(MergeControl, AToastNamesTwoLevelsOfTheQueueAndCountsTheRest) {
  GameSteps g("queue-toast");
  g.PutDrills({1, 1, 1, 1});
  g.GrantBoxedDrills(7, 1);
  g.Do("tap board/queue");
  EXPECT_EQ(g.State()["toast"]["shown"], "Waiting for a free cell: 1 drill, Lv.7");
  g.Do("advance 3");
  g.GrantBoxedDrills(5, 3);
  g.GrantBoxedDrills(7, 1);
  g.GrantBoxedDrills(3, 2);
  g.Do("tap board/queue");
  EXPECT_EQ(g.State()["toast"]["shown"], "Waiting for a free cell: 2 drills, Lv.7 · 3 drills, Lv.5 · 2 more");
}

// A kill keeps what the last save held, and every save holds each drill once: on a record or
// waiting. The store is looked at after every step of a flow that moves waiting drills onto the
// board, and the game is killed at two moments of it.
TEST(MergeControl, AKilledGameComesBackWithEachDrillOnceWaitingOrOnTheBoard) {
  GameSteps g("queue-kill");
  g.PutDrills({2, 2, 3, 3});
  const int onBoard = 4;

  // Bought, then killed before any save: neither the drills nor the price reach the disk.
  SaveNow();
  g.AnswerDraws(0, UFORewardControl::kRewardTypes, {static_cast<int>(UFORewardControl::RewardType::fourDrills)});
  g.SetFairystone(3);
  SaveNow();
  g.OpenUfoReward();
  g.Do("tap ufoPanel/box/fairystone");
  ASSERT_EQ(StoredNow().total(), onBoard + 4);
  Restart(g, "kill");
  json s = g.State();
  EXPECT_EQ(s["currency"]["fairystone"], 3) << "the purchase was never saved";
  EXPECT_EQ(DrillsShown(s), onBoard);

  g.OpenUfoReward();
  g.Do("tap ufoPanel/box/fairystone");
  g.Do("advance 0.5");
  const int total = onBoard + 4;
  ASSERT_EQ(StoredNow().total(), total);
  // Merges free cells, which waiting drills take at once; their boxes fall and open.
  struct Step {
    const char* command;
    int drills;  // each merge makes one drill of two
  };
  for (const Step& step : {Step{"drag board/cell1 board/cell0", total - 1}, Step{"frames 1", total - 1}, Step{"advance 0.2", total - 1},
                           Step{"drag board/cell3 board/cell2", total - 2}, Step{"frames 1", total - 2}}) {
    g.Do(step.command);
    const auto stored = StoredNow();
    EXPECT_EQ(stored.total(), step.drills) << step.command;
    EXPECT_EQ(DrillsShown(g.State()), stored.total()) << step.command << ": the screen shows what is stored";
  }
  s = g.State();
  ASSERT_EQ(Queue(s).size(), 2u) << "two merges, two waiting drills in";

  // Killed while the last one's box is still falling, right after a save.
  SaveNow();
  const json before = g.State();
  Restart(g, "kill");
  s = g.State();
  EXPECT_EQ(DrillsShown(s), DrillsShown(before));
  EXPECT_EQ(Queue(s), Queue(before));
  for (int c = 0; c < 4; ++c) EXPECT_EQ(Cell(s, c)["level"], Cell(before, c)["level"]) << "cell " << c;
  EXPECT_EQ(s["currency"]["fairystone"], before["currency"]["fairystone"]);
  EXPECT_EQ(s["board"]["queueBadge"]["count"], "2");
}

// The queue in play never grows past what a stored queue may hold, so a restart cuts nothing.
TEST(MergeControl, TheQueueHoldsNoMoreThanAStoredQueueMay) {
  GameSteps g("queue-limit");
  g.GrantBoxedDrills(1, 4 + DrillData::kQueueLimit + 3);
  ASSERT_EQ(g.State()["board"]["queue"].size(), static_cast<size_t>(DrillData::kQueueLimit));
  Restart(g, "quit");
  EXPECT_EQ(g.State()["board"]["queue"].size(), static_cast<size_t>(DrillData::kQueueLimit));
}

TEST(MergeControl, ANewDrillOnARecordNeverTakesOverAGoldBoxItDidNotGet) {
  GameSteps g("record-gold");
  StaleGoldBoxOnRecord(0);
  g.PutDrills({2});
  g.GrantBoxedDrills(1, 1);  // an ordinary box
  EXPECT_EQ(StoredNow().goldBoxes, 0);
  Restart(g, "quit");
  auto s = g.State();
  EXPECT_FALSE(Cell(s, 0)["goldBox"]);
  EXPECT_FALSE(Cell(s, 1)["goldBox"]);
}

TEST(MergeControl, SortingKeepsEveryUnopenedGoldBoxWithItsDrill) {
  GameSteps g("sort-gold");
  g.PutDrills({2});
  for (int i = 0; i < 2; ++i) {
    g.GoldBoxDue();
    g.GrantBoxedDrills(4 + i, 1);  // cells 1 and 2: gold boxes of levels 4 and 5
  }
  g.CloseCelebrations();
  g.Do("tap sort");
  json s = g.State();
  EXPECT_EQ(Cell(s, 0)["level"], 5);
  EXPECT_EQ(Cell(s, 1)["level"], 4);
  EXPECT_EQ(Cell(s, 2)["level"], 2);
  EXPECT_TRUE(Cell(s, 0)["goldBox"]);
  EXPECT_TRUE(Cell(s, 1)["goldBox"]);
  EXPECT_FALSE(Cell(s, 2)["goldBox"]);
  EXPECT_EQ(StoredNow().goldBoxes, 2);
}

}  // namespace
