// The pop-up queue: every request shown once, in the order asked, each with its own answer.
#include "support/UiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::Ui;

TEST(PopUp, QueuedRequestsShowInOrderAndABackKeyDismissalCountsAsNoOrOk) {
  Ui ui;
  PopUp::Show("", "first", "YES", ui.Note("yes 1"), "NO", ui.Note("no 1"));
  PopUp::Show("Title", "second", "OK", ui.Note("ok 2"));
  PopUp::Show("", "third", "YES", ui.Note("yes 3"), "NO", ui.Note("no 3"));
  EXPECT_EQ(ui.popup->popupItemQueue.size(), 2u);
  EXPECT_FALSE(ui.popup->TitleLabel->activeSelf());
  ui.Back();  // NO for a YES/NO request
  ui.Wait(0.35);
  ASSERT_TRUE(ui.popup->NowThisPanelShow);
  EXPECT_EQ(ui.popup->ContextLabel->GetText(), "second");
  EXPECT_TRUE(ui.popup->TitleLabel->activeSelf());
  ui.Back();  // OK for an OK request
  ui.Wait(0.35);
  EXPECT_EQ(ui.popup->ContextLabel->GetText(), "third");
  ui.popup->YESBtnClicked();
  ui.Wait(0.35);
  EXPECT_EQ(ui.log, (std::vector<std::string>{"no 1", "ok 2", "yes 3"}));
  EXPECT_TRUE(ui.popup->RestrictArea->activeSelf());
  ui.Wait(0.35);
  EXPECT_FALSE(ui.popup->RestrictArea->activeSelf()) << "the blocker goes 0.3 s after the last one";
}

TEST(PopUp, ARequestInTheClosingGapWaitsForTheOnesQueuedBeforeIt) {
  Ui ui;
  PopUp::Show("", "A", "OK", ui.Note("A"));
  PopUp::Show("", "B", "OK", ui.Note("B"));
  ui.popup->OKBtnClicked();  // A answered; B waits for the 0.3 s closing gap
  ui.Wait(0.1);
  PopUp::Show("", "C", "OK", ui.Note("C"));  // asked within the gap
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    ui.Wait(0.35);
    if (!ui.popup->NowThisPanelShow) break;
    shown.push_back(ui.popup->ContextLabel->GetText());
    ui.popup->OKBtnClicked();
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"B", "C"})) << "each shown once, in the order asked";
  EXPECT_EQ(ui.log, (std::vector<std::string>{"A", "B", "C"})) << "each callback gets its own answer";
}

}  // namespace
