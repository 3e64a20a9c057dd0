// The panel stack and back key, the pop-up queue and the toast queue.
#include "engine/core/Assets.h"
#include "engine/core/Settings.h"
#include "media/AudioSourcePool.h"
#include "scene/Component.h"
#include "support/TestApp.h"
#include "text/Localize.h"
#include "text/TextParser.h"
#include "ui/PopUp.h"
#include "ui/UIPanelBack.h"
#include "ui/UIPanelControl.h"
#include "ui/VxLabel.h"
#include "ui/VxToastMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The smallest panel the stack can drive: its tween scales the panel itself from 0 to 1, and the
// show and hide logic is all inherited.
class Panel : public UIPanelBack {
 public:
  explicit Panel(std::string name) : UIPanelBack(std::move(name)) {
    tween = std::make_unique<UIAnimTween>();
    tween->UIObjectTransform = this;
    tween->StartValue = {0, 0};
    tween->EndValue = {1, 1};
    tween->Snap(false);
  }
};

// The interface framework on its own: two panels, the pop-up, the toast.
struct Ui {
  testing_support::TestApp t;
  // These pointers refer to nodes in the tree of t, which owns them, so they are valid only as
  // long as t is.
  UIPanelControl* control;
  Panel* a;
  Panel* b;
  PopUp* popup;
  VxToastMessage* toast;
  std::vector<std::string> log;

  Ui() {
    // Must come first: the settings path on the next line is resolved against this folder.
    engine::assets::SetDir(DS_ASSET_DIR);
    engine::Settings::Get().LoadFile(engine::assets::Path("settings.json"));
    TextParser::Reset();
    t.root->Add<Component<Localize>>("Localize");
    t.root->Add<Component<TextParser>>("TextParser");
    t.root->Add<AudioSourcePool>();
    control = t.root->Add<UIPanelControl>();
    a = t.root->Add<Panel>("a");
    b = t.root->Add<Panel>("b");
    popup = t.root->Add<PopUp>();
    toast = t.root->Add<VxToastMessage>();
    // The order matters: closing all panels follows this list, not the order of opening. The toast
    // is not part of it.
    control->panels = {a, b, popup};
  }
  void Back() {
    // The key is only queued here; the frame that follows handles it, so each Back also advances
    // the clock by 1/60 s.
    t.app.input.QueueKeyDown(engine::Key::Back);
    t.Step(1.0 / 60);
  }
  void Wait(double s) { t.Run(s); }
  auto Note(std::string what) {
    // The closure holds this, so the Ui must stay in place while a panel or pop-up may still call
    // it.
    return [this, what] { log.push_back(what); };
  }
};

TEST(PanelStack, BackKeyClosesTheTopPanelThenAsksToQuit) {
  Ui ui;
  ui.a->ShowUIDrillDown(ui.Note("a closed"));
  ui.b->ShowUIDrillDown(ui.Note("b closed"));
  EXPECT_EQ(ui.control->currentOrder, 2);
  ui.Back();
  EXPECT_EQ(ui.log, (std::vector<std::string>{"b closed"}));
  ui.Back();  // within 0.3 s of the last back-key hide: ignored
  EXPECT_TRUE(ui.a->NowThisPanelShow);
  // 18 frames, which with the frames of the two Back calls around them put the next key about 0.33
  // s after the first hide.
  ui.Wait(0.3);
  ui.Back();
  EXPECT_EQ(ui.log, (std::vector<std::string>{"b closed", "a closed"}));
  ui.Wait(0.3);
  ui.Back();  // nothing open: the quit question
  ASSERT_TRUE(ui.popup->NowThisPanelShow);
  EXPECT_TRUE(ui.control->NowBackBtnAction);
  ui.Back();  // while it is up the back key does nothing
  EXPECT_TRUE(ui.popup->NowThisPanelShow);
  // NO gives the back key its function again without quitting, so the question can be asked a
  // second time below.
  ui.popup->NOBtnClicked();
  EXPECT_FALSE(ui.control->NowBackBtnAction);
  EXPECT_FALSE(ui.t.app.quitRequested());
  ui.Wait(1);
  ui.Back();
  ui.popup->YESBtnClicked();
  EXPECT_TRUE(ui.t.app.quitRequested());
}

TEST(PanelStack, ShowsAreDroppedRightAfterABackKeyHide) {
  Ui ui;
  ui.a->ShowUIDrillDown();
  ui.Back();
  ui.b->ShowUIDrillDown();  // within 0.3 s: dropped, not queued
  EXPECT_FALSE(ui.b->NowThisPanelShow);
  // 21 frames rather than 18: the show below is called directly, with no frame of its own to carry
  // it past 0.3 s.
  ui.Wait(0.35);
  ui.b->ShowUIDrillDown();
  EXPECT_TRUE(ui.b->NowThisPanelShow);
}

TEST(PanelStack, RestrictedBackKeyStaysOffAfterItsPanelCloses) {
  Ui ui;
  ui.a->ShowUIDrillDownRestrictBackBtn();
  ui.Back();
  EXPECT_TRUE(ui.a->NowThisPanelShow);
  ui.a->HideUI();
  ui.Back();
  EXPECT_FALSE(ui.popup->NowThisPanelShow) << "still restricted: no quit question";
  // An ordinary show lifts the restriction, so the next back key closes b. It is not dropped
  // either, because a was hidden by code and not by the back key.
  ui.b->ShowUIDrillDown();
  ui.Back();
  EXPECT_FALSE(ui.b->NowThisPanelShow);
}

TEST(PanelStack, HidingAClosedPanelRunsNothingAndCloseAllGoesInListOrder) {
  Ui ui;
  int runs = 0;
  ui.a->ShowUIDrillDown([&] { ++runs; });
  ui.a->HideUI();
  // The panel is already closed, so its callback must not run a second time.
  ui.a->HideUI();
  EXPECT_EQ(runs, 1);
  ui.b->ShowUIDrillDown(ui.Note("b"));
  ui.a->ShowUIDrillDown(ui.Note("a"));  // opened last, but listed first
  // ShowUI, unlike the drill-down shows, first closes the open panels. The pop-up's own callback
  // stays out of the log, and the pop-up does not count in currentOrder.
  ui.popup->ShowUI(ui.Note("popup"));
  EXPECT_EQ(ui.log, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ui.control->currentOrder, 0);
}

TEST(PopUp, QueuedRequestsShowInOrderAndABackKeyDismissalCountsAsNoOrOk) {
  Ui ui;
  PopUp::Show("", "first", "YES", ui.Note("yes 1"), "NO", ui.Note("no 1"));
  PopUp::Show("Title", "second", "OK", ui.Note("ok 2"));
  PopUp::Show("", "third", "YES", ui.Note("yes 3"), "NO", ui.Note("no 3"));
  // The first request went straight to the screen, so only two of the three wait. Its empty title
  // hides the title label.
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
  // The blocker outlasts the answer: still up after 0.35 s, gone by 0.70 s.
  EXPECT_TRUE(ui.popup->RestrictArea->activeSelf());
  ui.Wait(0.35);
  EXPECT_FALSE(ui.popup->RestrictArea->activeSelf()) << "the blocker goes 0.3 s after the last one";
}

TEST(Toast, TenWaitAtMostAndTheTextOnScreenIsNotRepeated) {
  Ui ui;
  // Message 0 goes on screen, 1 to 10 fill the queue and 11 finds it full.
  for (int i = 0; i < 12; ++i) VxToastMessage::ShowMessage("message " + std::to_string(i));
  VxToastMessage::ShowMessage("message 0");  // the one on screen
  EXPECT_EQ(ui.toast->shown(), "message 0");
  ASSERT_EQ(ui.toast->messageQueue.size(), 10u);
  EXPECT_EQ(ui.toast->messageQueue.back(), "message 10") << "the twelfth is dropped";
  ui.Wait(2.0);
  // The flag stays set through the hide animation, so the next message has to wait for its end and
  // appears by 2.2 s.
  EXPECT_TRUE(ui.toast->nowShow) << "hiding";
  ui.Wait(0.2);
  EXPECT_EQ(ui.toast->shown(), "message 1");
}

}  // namespace
