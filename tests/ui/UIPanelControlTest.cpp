// The panel stack and the back key: the top panel closes first, then the quit question.
#include "support/UiFixture.h"

#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using testing_support::Ui;

TEST(UIPanelControl, BackKeyClosesTheTopPanelThenAsksToQuit) {
  Ui ui;
  ui.a->ShowUIDrillDown(ui.Note("a closed"));
  ui.b->ShowUIDrillDown(ui.Note("b closed"));
  EXPECT_EQ(ui.control->currentOrder, 2);
  ui.Back();
  EXPECT_EQ(ui.log, (std::vector<std::string>{"b closed"}));
  ui.Back();  // within 0.3 s of the last back-key hide: ignored
  EXPECT_TRUE(ui.a->NowThisPanelShow);
  ui.Wait(0.3);
  ui.Back();
  EXPECT_EQ(ui.log, (std::vector<std::string>{"b closed", "a closed"}));
  ui.Wait(0.3);
  ui.Back();  // nothing open: the quit question
  ASSERT_TRUE(ui.popup->NowThisPanelShow);
  EXPECT_TRUE(ui.control->NowBackBtnAction);
  ui.Back();  // while it is up the back key does nothing
  EXPECT_TRUE(ui.popup->NowThisPanelShow);
  ui.popup->NOBtnClicked();
  EXPECT_FALSE(ui.control->NowBackBtnAction);
  EXPECT_FALSE(ui.t.app.quitRequested());
  ui.Wait(1);
  ui.Back();
  ui.popup->YESBtnClicked();
  EXPECT_TRUE(ui.t.app.quitRequested());
}

// The quit question opens at once or not at all: queued behind a pop-up that is still closing,
// it would wait for the end of its own back-key action, which only its own buttons end, and
// its blocker would freeze the game.
TEST(UIPanelControl, TheBackKeyWhileAPopUpClosesAsksNothingAndFreezesNothing) {
  Ui ui;
  ui.Back();
  ASSERT_TRUE(ui.popup->NowThisPanelShow);
  ui.popup->NOBtnClicked();
  ui.Back();  // in the pop-up's closing gap
  ui.Wait(1);
  EXPECT_FALSE(ui.popup->NowThisPanelShow);
  EXPECT_FALSE(ui.control->NowBackBtnAction);
  EXPECT_FALSE(ui.popup->RestrictArea->activeSelf()) << "the blocker goes with the pop-up";
  ui.Back();
  EXPECT_TRUE(ui.popup->NowThisPanelShow) << "and the back key asks again";
}

// A show asked for while the back key is busy is not lost: it waits, and the panels open in the
// order asked once the key is done, each on top of the last.
TEST(UIPanelControl, ShowsAskedForWhileTheBackKeyIsBusyOpenInOrderOnceItIsDone) {
  Ui ui;
  ui.a->ShowUIDrillDown();
  ui.Back();
  ui.b->ShowUIDrillDown(ui.Note("b first"));
  ui.a->ShowUIDrillDown(ui.Note("a"));
  ui.b->ShowUIDrillDown(ui.Note("b closed"));  // asked again: the latest request, at the end
  EXPECT_FALSE(ui.a->NowThisPanelShow);
  EXPECT_FALSE(ui.b->NowThisPanelShow);
  EXPECT_TRUE(ui.b->ShowHeld());
  EXPECT_EQ(ui.control->StateJson()["waiting"], (nlohmann::json{"a", "b"}));
  ui.Wait(0.35);
  ASSERT_TRUE(ui.a->NowThisPanelShow);
  ASSERT_TRUE(ui.b->NowThisPanelShow);
  EXPECT_FALSE(ui.b->ShowHeld());
  EXPECT_EQ(ui.a->DrillDownOrder, 1);
  EXPECT_EQ(ui.b->DrillDownOrder, 2);
  ui.Back();  // the top one: the last asked for
  EXPECT_EQ(ui.log, (std::vector<std::string>{"b closed"}));
  EXPECT_TRUE(ui.a->NowThisPanelShow);
}

// While the quit question is up a show waits too; after NO it opens at the right depth, so the
// back key closes it instead of asking to quit again.
TEST(UIPanelControl, AShowAskedForDuringTheQuitQuestionOpensAfterNo) {
  Ui ui;
  ui.Back();
  ASSERT_TRUE(ui.popup->NowThisPanelShow);
  ui.a->ShowUIDrillDown(ui.Note("a closed"));
  EXPECT_FALSE(ui.a->NowThisPanelShow);
  ui.popup->NOBtnClicked();
  ui.Wait(0.1);
  ASSERT_TRUE(ui.a->NowThisPanelShow);
  EXPECT_EQ(ui.a->DrillDownOrder, ui.control->currentOrder);
  ui.Wait(1);
  ui.Back();
  EXPECT_EQ(ui.log, (std::vector<std::string>{"a closed"}));
  EXPECT_FALSE(ui.popup->NowThisPanelShow);
}

TEST(UIPanelControl, RestrictedBackKeyStaysOffAfterItsPanelCloses) {
  Ui ui;
  ui.a->ShowUIDrillDownRestrictBackBtn();
  ui.Back();
  EXPECT_TRUE(ui.a->NowThisPanelShow);
  ui.a->HideUI();
  ui.Back();
  EXPECT_FALSE(ui.popup->NowThisPanelShow) << "still restricted: no quit question";
  ui.b->ShowUIDrillDown();
  ui.Back();
  EXPECT_FALSE(ui.b->NowThisPanelShow);
}

TEST(UIPanelControl, HidingAClosedPanelRunsNothingAndCloseAllGoesInListOrder) {
  Ui ui;
  int runs = 0;
  ui.a->ShowUIDrillDown([&] { ++runs; });
  ui.a->HideUI();
  ui.a->HideUI();
  EXPECT_EQ(runs, 1);
  ui.b->ShowUIDrillDown(ui.Note("b"));
  ui.a->ShowUIDrillDown(ui.Note("a"));  // opened last, but listed first
  ui.popup->ShowUI(ui.Note("popup"));
  EXPECT_EQ(ui.log, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ui.control->currentOrder, 0);
}

// Leaving: the save, then the Android quit plug-in when there is one; without it, or when it
// fails, the application quits itself rather than stay open after its quit save.
TEST(UIPanelControl, QuittingEndsTheApplicationWhateverTheQuitHelperDoes) {
  struct Case {
    const char* helper;
    std::function<bool()> exit;
    bool appQuits;
  };
  const Case cases[] = {
      {"none (desktop)", nullptr, true},
      {"missing or failing", [] { return false; }, true},
      {"working (it ends the process)", [] { return true; }, false},
  };
  for (const Case& c : cases) {
    Ui ui;
    int calls = 0;
    auto& helper = engine::Platform::Get().quitHelper;
    if (c.exit) helper = [&, exit = c.exit] { ++calls; return exit(); };
    ui.control->ApplicationQuit();
    EXPECT_EQ(ui.t.app.quitRequested(), c.appQuits) << c.helper;
    EXPECT_EQ(calls, c.exit ? 1 : 0) << c.helper;
    helper = nullptr;
  }
}

}  // namespace
