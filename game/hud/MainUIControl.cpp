/*
 * Puts the gold, fairystone and earnings figures on their labels. addEvent writes the two purse
 * values and subscribes to their changes; from then on fairystone is written at once, while gold
 * only raises a flag that LateUpdate turns into text. A language change rewrites all three labels
 * through ShowAll.
 */
#include "hud/MainUIControl.h"

#include "drills/CurrencyData.h"
#include "drills/DrillContainer.h"
#include "text/Localize.h"
#include "text/NumberFormat.h"
#include "text/TextUnit.h"
#include "ui/VxLabel.h"

MainUIControl::MainUIControl() : engine::Behaviour("MainUIControl") {}

void MainUIControl::addEvent() {
  // A second call must not subscribe twice. Without CurrencyData the flag stays down, so a later
  // call can still do the work.
  if (eventAdded || !CurrencyData::current) return;
  eventAdded = true;
  CurrencyData& c = *CurrencyData::current;
  if (GoldLabel) GoldLabel->SetText(NumberFormat::ToMString(c.Gold->val().ToString()));
  // Gold changes with every tick of every drill; the label follows once per frame.
  purse_.push_back(c.Gold->DataChangeEvent.Subscribe([this](const BigInt&) { goldDirty_ = true; }));
  if (GemLabel) GemLabel->SetText(NumberFormat::ToMString(static_cast<int64_t>(c.Fairystone->val())));
  purse_.push_back(c.Fairystone->DataChangeEvent.Subscribe([this](int32_t v) {
    if (GemLabel) GemLabel->SetText(NumberFormat::ToMString(static_cast<int64_t>(v)));
  }));
  purse_.push_back(Localize::LocalChangeEvent.Subscribe([this] { ShowAll(); }));
}

void MainUIControl::ShowAll() {
  if (!CurrencyData::current) return;
  CurrencyData& c = *CurrencyData::current;
  if (GoldLabel) GoldLabel->SetText(NumberFormat::ToMString(c.Gold->val().ToString()));
  if (GemLabel) GemLabel->SetText(NumberFormat::ToMString(static_cast<int64_t>(c.Fairystone->val())));
  SetGoldEarningLabel();
}

// Lowering the flag along with dropping the subscriptions lets a later addEvent start over.
void MainUIControl::removeEvent() {
  eventAdded = false;
  purse_.clear();
}

void MainUIControl::LateUpdate() {
  // The flag stays raised while the label or the purse is missing, so the change is shown once
  // both are there.
  if (!goldDirty_ || !GoldLabel || !CurrencyData::current) return;
  goldDirty_ = false;
  GoldLabel->SetText(NumberFormat::ToMString(CurrencyData::current->Gold->val().ToString()));
}

// Nothing subscribed here follows the drills, so whoever changes their earnings must call this.
void MainUIControl::SetGoldEarningLabel() {
  if (!GoldEarningPerSecLabel || !DrillContainer::current) return;
  // The label tells the player the truth: what the drills really pay per second.
  const BigInt paid = DrillContainer::current->GoldPerSecond();
  GoldEarningPerSecLabel->SetText(TextUnit::GetText(StringFileName::defaults, "perSec", {NumberFormat::ToMString(paid.ToString())}));
}

nlohmann::json MainUIControl::StateJson() const {
  if (!GoldEarningPerSecLabel) return nlohmann::json::object();
  return {{"goldPerSecond", GoldEarningPerSecLabel->GetText()}};
}
