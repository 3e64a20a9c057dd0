/*
 * Builds and runs the scrolling strip of quick-buy buttons, one for each of a run of consecutive
 * drill levels. MakeData creates the buttons, and NewBtnActive adds more and gives them all new
 * levels for the current highest drill. The order of buyBtns ties the rest together: index 0 is
 * the lowest level and sits at the bottom. The scroll position counts down from the top, while the
 * normalized position is 0 at the bottom and 1 at the top, so the methods convert between them.
 */
#include "shop/DrillBuyControl.h"

#include "balance/DrillStaticData.h"
#include "balance/FormulaData.h"
#include "drills/DrillData.h"
#include "engine/core/Log.h"
#include "shop/DrillBuyBtn.h"
#include "text/Localize.h"
#include "ui/VxLabel.h"

#include <algorithm>
#include <cmath>

DrillBuyControl::DrillBuyControl() : engine::Behaviour("DrillBuyControl") {}

nlohmann::json DrillBuyControl::StateJson() const {
  nlohmann::json buttons = nlohmann::json::array();
  for (DrillBuyBtn* b : buyBtns) {
    buttons.push_back({{"node", b->Path()},
                       {"level", b->_drillLv()},
                       {"price", b->price.ToString()},
                       {"priceText", b->GoldAmountLabel ? b->GoldAmountLabel->GetText() : ""},
                       {"free", b->isFree},
                       {"disabled", b->isDisable},
                       {"active", b->activeSelf()}});
  }
  nlohmann::json out = {{"buttons", buttons}, {"topArrow", TopArrow && TopArrow->activeSelf()}, {"bottomArrow", BottomArrow && BottomArrow->activeSelf()}};
  if (scrollView) {
    out["position"] = scrollView->verticalNormalizedPosition();
    out["snapping"] = scrollView->snapping;
    // The button in the middle of the strip: the one a tap on the strip presses.
    float pitch = buttonPitch > 0 ? buttonPitch : 1;
    // With 5 buttons, a pitch of 100 and a scroll position of 130, the nearest button is 1 from
    // the top, which is index 3. On an empty strip the index is negative and "shown" is left out.
    int fromTop = static_cast<int>(std::lround(scrollView->scrollPosition() / pitch));
    int j = static_cast<int>(buyBtns.size()) - 1 - fromTop;
    if (j >= 0 && j < static_cast<int>(buyBtns.size())) out["shown"] = buyBtns[static_cast<size_t>(j)]->_drillLv();
  }
  return out;
}

void DrillBuyControl::Awake() {
  // Snapping stays off until MakeData has created and placed the buttons.
  SetSnap(false);
  if (scrollView) scrollView->onValueChanged.Add([this](engine::Vec2 pos) { OnDragScroll(pos); });
}

void DrillBuyControl::SetSnap(bool on) {
  if (scrollView) scrollView->snapping = on;
}

int DrillBuyControl::FirstLevel(int m) { return DrillStaticData::current->GetDrillData(m).boxMin; }

int DrillBuyControl::ButtonCount(int m) {
  int b = FirstLevel(m);
  int t = FormulaData::DrillStoreGoldBuyMaxLv(m);
  // Both ends count: levels 3 to 7 make 5 buttons. When the top level lies below the first one,
  // there is still one button.
  return std::max(t - b + 1, 1);
}

// The content node takes ownership and buyBtns keeps plain pointers, so a button must not leave
// the node while it is listed. The new button has no level until SetData is called. Null means the
// template or the parent is not wired, and callers stop their loop on it.
DrillBuyBtn* DrillBuyControl::AddButton() {
  if (!buttonTemplate || !contentParent) return nullptr;
  auto button = buttonTemplate();
  button->SetName("button" + std::to_string(buyBtns.size()));
  button->localPosition = {0, 0};
  button->localScale = {1, 1};
  auto* raw = static_cast<DrillBuyBtn*>(contentParent->AddChild(std::move(button)));
  buyBtns.push_back(raw);
  return raw;
}

// Adds to buyBtns without clearing it, so it expects an empty strip. Later changes go through
// NewBtnActive.
void DrillBuyControl::MakeData() {
  // The prices follow the number notation (and the language) at once.
  language_ = Localize::LocalChangeEvent.Subscribe([this] { RefreshPrices(); });
  int m = DrillData::current ? DrillData::current->MaxLv() : 1;
  int b = FirstLevel(m);
  int n = ButtonCount(m);
  for (int j = 0; j < n; ++j) {
    DrillBuyBtn* button = AddButton();
    if (!button) break;
    button->SetData(DrillStaticData::current->GetDrillData(b + j));
  }
  Layout();
  SetSnap(true);
}

void DrillBuyControl::NewBtnActive() {
  int m = DrillData::current ? DrillData::current->MaxLv() : 1;
  int b = FirstLevel(m);
  int n = ButtonCount(m);
  while (static_cast<int>(buyBtns.size()) < n) {
    if (!AddButton()) break;
  }
  SetSnap(false);
  // Existing buttons are reused and take new levels: three buttons at 1 to 3 become 2 to 4 when
  // the first level moves to 2. SetData also works out the price and the free offer again, so
  // neither stays behind from the old level.
  for (size_t j = 0; j < buyBtns.size(); ++j) buyBtns[j]->SetData(DrillStaticData::current->GetDrillData(b + static_cast<int>(j)));
  Layout();
  SetSnap(true);
}

void DrillBuyControl::Layout() {
  if (!scrollView) return;
  // Button j from the bottom: the lowest level at the bottom, the highest at the top.
  const auto count = static_cast<float>(buyBtns.size());
  for (size_t j = 0; j < buyBtns.size(); ++j) {
    // Three buttons with a pitch of 100 get their centres at 250, 150 and 50, from the lowest
    // level to the highest.
    buyBtns[j]->localPosition = {0, (count - 1 - static_cast<float>(j)) * buttonPitch + buttonPitch * 0.5f};
  }
  // The height has to be set before the scroll position is applied again, because the range
  // depends on it.
  scrollView->contentHeight = count * buttonPitch;
  scrollView->SetScrollPosition(scrollView->scrollPosition());  // held inside the new range
  OnDragScroll({0, scrollView->verticalNormalizedPosition()});
}

void DrillBuyControl::SetFreeDrill(int lv) {
  const size_t n = buyBtns.size();
  for (size_t i = 0; i < n; ++i) {
    if (buyBtns[i]->_drillLv() == lv) {
      buyBtns[i]->SetFree(true);
      // The second of 5 buttons gives 0.25. A single button uses 0, which avoids dividing by zero.
      // If no button has this level, the offer is cleared from all of them and the strip does not
      // move.
      float pos = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.f;
      if (scrollView) scrollView->SetVerticalNormalizedPosition(pos);
      engine::log::Info("set free drill : {0}", pos);
    } else {
      buyBtns[i]->SetFree(false);
    }
  }
}

void DrillBuyControl::GetFreeDrill() {
  for (DrillBuyBtn* b : buyBtns) b->SetFree(false);
}

void DrillBuyControl::OnDragScroll(engine::Vec2 pos) {
  // With one button there is nothing to page to.
  bool several = buyBtns.size() > 1;
  // Each arrow hides within 5% of its own end of the strip.
  if (TopArrow) TopArrow->SetActive(several && !(pos.y > 0.95f));
  if (BottomArrow) BottomArrow->SetActive(several && !(pos.y < 0.05f));
}

void DrillBuyControl::SetTutorialBuyBtnClicked() {
  for (DrillBuyBtn* b : buyBtns) {
    if (b->activeSelf()) b->BuyBtnClicked();
  }
}

void DrillBuyControl::RefreshPrices() {
  for (DrillBuyBtn* b : buyBtns) b->RefreshPrice();
}

void DrillBuyControl::Page(int direction) {
  if (!scrollView || buttonPitch <= 0) return;
  float page = std::round(scrollView->scrollPosition() / buttonPitch);
  // A positive direction moves up, towards higher levels: at position 210 with a pitch of 100 the
  // page is 2, and direction 1 leads to 100. The clamp holds the target at either end.
  float target = std::clamp((page - static_cast<float>(direction)) * buttonPitch, 0.f, scrollView->maxScroll());
  engine::ScrollView* view = scrollView;
  // The running tween is stopped first, or two of them would set the scroll position at once.
  page_.Kill();
  page_ = engine::Tween::To([view] { return view->scrollPosition(); }, [view](float v) { view->SetScrollPosition(v); }, target, 0.18, this)
              .SetEase(engine::Ease::OutCubic);
}
