// Labels bound to a text key look their text up again whenever the language changes; labels
// without a key keep what they show.
#include "support/UiFixture.h"

#include "text/Localize.h"
#include "text/TextUnit.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Ui;

TEST(VxLabel, ABoundLabelShowsTheLanguagesTextAfterALanguageChange) {
  Ui ui;
  auto* bound = ui.t.root->Add<VxLabel>("bound");
  bound->Bind(StringFileName::defaults, "shop");
  auto* plain = ui.t.root->Add<VxLabel>("plain");
  plain->SetText("1,234");
  // What the labels show is stale now (as after a language's table changed under them).
  bound->text = "stale";
  plain->text = "1,234";
  Localize::LocalChange(Local::Korean);
  EXPECT_EQ(bound->text, TextUnit::GetText(StringFileName::defaults, "shop")) << "looked up again";
  EXPECT_EQ(plain->text, "1,234") << "a label without a key keeps its text";
  Localize::LocalChange(Local::English);
}

}  // namespace
