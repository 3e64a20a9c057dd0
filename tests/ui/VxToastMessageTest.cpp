// The toast queue.
#include "support/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Ui;

TEST(VxToastMessage, TenWaitAtMostAndTheTextOnScreenIsNotRepeated) {
  Ui ui;
  // Message 0 goes straight on screen, 1 to 10 take the ten waiting places, and 11 finds no room.
  for (int i = 0; i < 12; ++i) VxToastMessage::ShowMessage("message " + std::to_string(i));
  VxToastMessage::ShowMessage("message 0");  // the one on screen
  EXPECT_EQ(ui.toast->shown(), "message 0");
  ASSERT_EQ(ui.toast->messageQueue.size(), 10u);
  EXPECT_EQ(ui.toast->messageQueue.back(), "message 10") << "the twelfth is dropped";
  // nowShow stays set while the toast hides, so the next message has to wait for the hiding to
  // end.
  ui.Wait(2.0);
  EXPECT_TRUE(ui.toast->nowShow) << "hiding";
  ui.Wait(0.2);
  EXPECT_EQ(ui.toast->shown(), "message 1");
}

}  // namespace
