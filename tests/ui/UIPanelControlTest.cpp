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

TEST(UIPanelControl, ShowsAreDroppedRightAfterABackKeyHide) {
  Ui ui;
  ui.a->ShowUIDrillDown();
  ui.Back();
  ui.b->ShowUIDrillDown();  // within 0.3 s: dropped, not queued
  EXPECT_FALSE(ui.b->NowThisPanelShow);
  ui.Wait(0.35);
  ui.b->ShowUIDrillDown();
  EXPECT_TRUE(ui.b->NowThisPanelShow);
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
