/*
 * Turns each message request into one box on screen at a time. A static Show builds a PopUpItem
 * and passes it to Request, which queues it or hands it to Present; Present fills the box and Open
 * shows it through the drill-down code of UIPanelBack. Whatever closes the box, the base runs
 * BackAction, which books hide 0.3 s later, and hide presents the next item or lifts the touch
 * blocker. NowThisPanelShow, opening_ and closing_ together mark the box as taken.
 */
#include "ui/PopUp.h"

#include "engine/core/Log.h"
#include "engine/scene/App.h"
#include "engine/scene/Widgets.h"
#include "media/AudioSourcePool.h"
#include "ui/Layout.h"
#include "text/TextUnit.h"
#include "ui/UIPanelControl.h"
#include "ui/VxLabel.h"

using engine::Button;
using engine::Color;
using engine::Image;
using engine::Vec2;

namespace {

Button* MakeButton(engine::Node* parent, const char* name, const char* sprite, Vec2 pos, VxLabel** label) {
  auto* b = parent->Add<Button>(name, sprite, Vec2{230, 86});
  b->localPosition = pos;
  *label = b->Add<VxLabel>("label", 32);
  (*label)->size = {220, 80};
  (*label)->fontStyle = engine::FontStyle::Bold;
  (*label)->outline = 2;
  (*label)->outlineColor = Color(0, 0, 0, 0.45f);
  return b;
}

}  // namespace

PopUp::PopUp() : UIPanelBack("popup") {
  sortingLayer = layout::kLayerPopup;
  auto* restrict = Add<Image>("restrict", "", layout::kCanvas);
  restrict->localPosition = layout::kCanvas * 0.5f;
  restrict->color = Color(0, 0, 0, 0.55f);
  RestrictArea = restrict;
  RestrictArea->SetActive(false);

  // Room for the longest messages (the save's) in every language.
  auto* box = Add<Image>("box", "art/panel.svg", Vec2{620, 500});
  // Children are placed from the box's centre, with y growing downwards. The message spans -155 to
  // 125 and the buttons start at 127, so a taller message would run into them.
  box->localPosition = {360, 620};
  PopUpTransform = box;
  TitleLabel = box->Add<VxLabel>("title", 38);
  TitleLabel->size = {540, 60};
  TitleLabel->localPosition = {0, -190};
  TitleLabel->fontStyle = engine::FontStyle::Bold;
  TitleLabel->color = Color::Rgb(0x5a3a1a);
  ContextLabel = box->Add<VxLabel>("message", 28);
  // Eight lines: the import confirmation of a save that needs repairs, in English.
  ContextLabel->size = {550, 280};
  ContextLabel->localPosition = {0, -15};
  ContextLabel->wrap = true;
  ContextLabel->color = Color::Rgb(0x3b2a1a);
  OKBtn = MakeButton(box, "ok", "art/button_green.svg", {0, 170}, &OKBtnLabel);
  YesBtn = MakeButton(box, "yes", "art/button_green.svg", {-130, 170}, &YesBtnLabel);
  NoBtn = MakeButton(box, "no", "art/button_grey.svg", {130, 170}, &NoBtnLabel);
  OKBtn->onClick.Add([this] { OKBtnClicked(); });
  YesBtn->onClick.Add([this] { YESBtnClicked(); });
  NoBtn->onClick.Add([this] { NOBtnClicked(); });

  tween = std::make_unique<UIAnimTween>();
  tween->UIObjectTransform = box;
  tween->_type = UIAnimTween::AnimType::scale;
  tween->StartValue = {0, 0};
  tween->EndValue = {1, 1};
  tween->duration = 0.22f;
  tween->_ease = engine::Ease::OutCubic;
  // Starts at scale 0, so the box is invisible until the first opening animation.
  tween->Snap(false);
}

nlohmann::json PopUp::StateJson() const {
  nlohmann::json shown;
  if (NowThisPanelShow) {
    // Present leaves the old text in a hidden title, so the text counts only while the title is
    // active.
    shown = {{"title", TitleLabel->activeSelf() ? TitleLabel->GetText() : ""},
             {"message", ContextLabel->GetText()},
             {"buttons", OKBtn->activeSelf() ? nlohmann::json{"ok"} : nlohmann::json{"yes", "no"}}};
  }
  return {{"shown", shown}, {"queue", popupItemQueue.size()}, {"blocking", RestrictArea->activeSelf()}};
}

// Without a current PopUp the request is dropped and its callback never runs.
void PopUp::Show(const std::string& title, const std::string& context, const std::string& ok, std::function<void()> callback) {
  if (current) current->Request({title, context, {}, {}, ok, nullptr, nullptr, std::move(callback)});
}

void PopUp::Show(const std::string& title, const std::string& context, const std::string& yes, std::function<void()> yesCallback,
                 const std::string& no, std::function<void()> noCallback) {
  if (current) current->Request({title, context, yes, no, std::nullopt, std::move(yesCallback), std::move(noCallback), nullptr});
}

void PopUp::Request(PopUpItem item) {
  // While one is shown, opening or closing, later requests wait their turn: one shown in the
  // closing gap would be covered by the next queued one, and its answer lost.
  if (NowThisPanelShow || opening_ || closing_) {
    popupItemQueue.push_back(std::move(item));
    return;
  }
  Present(item);
}

void PopUp::ServerError(const std::string& errorMessage) {
  Show("", TextUnit::GetText(StringFileName::defaults, "severErrorMessage", {TextUnit::Param{errorMessage}}), TextUnit::OK(), nullptr);
}

void PopUp::AbnomalPlayer() { Show("", TextUnit::GetText(StringFileName::defaults, "banRestrict"), TextUnit::OK(), nullptr); }

void PopUp::Present(const PopUpItem& item) {
  // An empty title hides the title line; the message keeps its place.
  if (item.title.empty()) {
    TitleLabel->SetActive(false);
  } else {
    TitleLabel->SetActive(true);
    TitleLabel->SetText(item.title);
  }
  ContextLabel->SetText(item.context);
  bool ok = item.okBtnText.has_value();
  OKBtn->SetActive(ok);
  YesBtn->SetActive(!ok);
  NoBtn->SetActive(!ok);
  if (ok) {
    OKBtnLabel->SetText(*item.okBtnText);
    // The handlers of the other kind are cleared, so BackAction finds at most one to run.
    OkAction = item.okBtnAction;
    YesAction = nullptr;
    NoAction = nullptr;
  } else {
    YesBtnLabel->SetText(item.yesBtnText);
    NoBtnLabel->SetText(item.noBtnText);
    YesAction = item.yesBtnAction;
    NoAction = item.noBtnAction;
    OkAction = nullptr;
  }
  Open();
}

void PopUp::Open() {
  // A back-key action in progress drops panel shows; a message must not be lost, so it waits.
  if (UIPanelControl::current && UIPanelControl::current->NowBackBtnAction && !NowThisPanelShow) {
    RestrictArea->SetActive(true);
    opening_ = true;
    // Tries again every 0.05 s until the back-key action is over. Meanwhile opening_ makes Request
    // queue newcomers, and the blocker is already up.
    Invoke(0.05, [this] { Open(); });
    return;
  }
  opening_ = false;
  popUpShowEvent.Raise();
  RestrictArea->SetActive(true);
  AudioSourcePool::AudioPlay(SfxEffect::popup);
  if (restrictBackBtn) {
    ShowUIDrillDownRestrictBackBtn([this] { BackAction(); });
  } else {
    ShowUIDrillDown([this] { BackAction(); });
  }
}

void PopUp::ClearActions() {
  OkAction = nullptr;
  YesAction = nullptr;
  NoAction = nullptr;
}

void PopUp::OKBtnClicked() {
  engine::log::Info("OKBtnClicked");
  _isBtnClicked = true;
  // Runs a copy: a callback that closes the box itself gets ClearActions called while it is still
  // running. The box still counts as open here, so a message requested by the callback is queued.
  if (auto a = OkAction) a();
  ClearActions();
  HideUI();
}

void PopUp::YESBtnClicked() {
  engine::log::Info("YESBtnClicked");
  // Tells BackAction, reached through HideUI, that the answer has been given; otherwise it would
  // run the NO handler.
  _isBtnClicked = true;
  if (auto a = YesAction) a();
  ClearActions();
  HideUI();
}

void PopUp::NOBtnClicked() {
  engine::log::Info("NOBtnClicked");
  _isBtnClicked = true;
  if (auto a = NoAction) a();
  ClearActions();
  HideUI();
}

void PopUp::BackAction() {
  if (!_isBtnClicked) {
    // Dismissed without a button: NO for a YES/NO request, OK for an OK request.
    if (auto a = NoAction) a();
    if (auto a = OkAction) a();
  }
  _isBtnClicked = false;
  ClearActions();
  // Set before the base clears NowThisPanelShow, so there is no moment in which a new request
  // could skip the queue.
  closing_ = true;
  Invoke(0.3, [this] { hide(); });
}

void PopUp::hide() {
  closing_ = false;
  popUpHideEvent.Raise();
  AudioSourcePool::AudioPlay(SfxEffect::popup);
  if (popupItemQueue.empty()) {
    // The blocker outlasts the box: with nothing queued it goes about 0.6 s after the answer, 0.3
    // s for the gap and 0.3 s here.
    Invoke(0.3, [this] {
      // Another request may have opened meanwhile; it keeps the blocker.
      if (!NowThisPanelShow) RestrictArea->SetActive(false);
    });
    return;
  }
  // Moved out before the pop, because Present takes a reference and the queue's element is gone by
  // then.
  PopUpItem next = std::move(popupItemQueue.front());
  popupItemQueue.pop_front();
  Present(next);
}
