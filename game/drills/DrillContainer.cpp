/*
 * Hands drill records to free slots, takes them back, and works out what the working slots earn. A
 * slot's active flag is the single sign that it is taken: the free-slot search, the count and the
 * sums all rely on it. SetDrill and RemoveDrill finish with EarningChanged, which passes the new
 * speed to the background and tells the listeners. They do not refresh the count label, which
 * takes a separate SetDrillCountLabel call.
 */
#include "drills/DrillContainer.h"

#include "balance/FormulaData.h"
#include "drills/BackgroundScroll.h"
#include "drills/DrillControl.h"
#include "drills/DrillDataObject.h"
#include "drills/LvData.h"
#include "drills/StageData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "ui/VxLabel.h"

#include <algorithm>

DrillContainer::DrillContainer() : engine::Behaviour("field") {}

void DrillContainer::Awake() {
  for (size_t i = 0; i < drillObjects.size(); ++i) {
    drillObjects[i]->index = static_cast<int>(i);
    // The dust image must be assigned before Prepare, which places it under the slot. A slot
    // beyond the end of drillEffects simply works without dust.
    if (i < drillEffects.size()) drillObjects[i]->drillingEffect = drillEffects[i];
    drillObjects[i]->Prepare();
    drillObjects[i]->SetActive(false);
  }
}

int DrillContainer::currentSetDrillCount() const {
  int n = 0;
  for (DrillControl* d : drillObjects) n += d->activeSelf();
  return n;
}

bool DrillContainer::CanSetDrill() const {
  // Without level data no drill is allowed.
  int allowed = LvData::current ? LvData::current->MaxDrillCount() : 0;
  return currentSetDrillCount() < allowed;
}

DrillControl* DrillContainer::GetDrill() const {
  for (DrillControl* d : drillObjects) {
    if (!d->activeSelf()) return d;
  }
  return nullptr;
}

engine::Node* DrillContainer::GetDrillShowEffect() const {
  for (engine::Node* fx : drillShowEffects) {
    if (!fx->activeSelf()) return fx;
  }
  return nullptr;
}

void DrillContainer::SetDrill(DrillDataObject* data) {
  int allowed = LvData::current ? LvData::current->MaxDrillCount() : 0;
  if (allowed < currentSetDrillCount()) return;
  DrillControl* slot = GetDrill();
  if (!slot) return;
  // Activating the slot claims it, so GetDrill will not hand it out again.
  slot->SetActive(true);
  slot->SetDrill(data);
  // Raised only after the slot has its record and gold, because ScrollSpeed and the earning sums
  // skip a slot that lacks either.
  EarningChanged();
}

engine::Vec2 DrillContainer::RemoveDrill(DrillDataObject* data) {
  for (DrillControl* d : drillObjects) {
    // Records are matched by their index value, not by pointer. The slot clears its own dataObject
    // on removal, so data has to be a record that the caller still holds.
    if (!d->activeSelf() || !d->dataObject || d->dataObject->index.val() != data->index.val()) continue;
    engine::log::Info("data nowWork : {0}", data->nowWork.val());
    engine::Vec2 where = d->RemoveDrill();
    EarningChanged();
    return where;
  }
  return {};
}

void DrillContainer::SetDrillCountLabel() {
  int L = LvData::current ? LvData::current->level() : 1;
  int m = LvData::DrillSlotCount(L);
  int c = currentSetDrillCount();
  if (canSetDrillLabel) canSetDrillLabel->SetText(std::to_string(c) + "/" + std::to_string(m));
  int n = static_cast<int>(drillCountImages.size());
  for (int i = 0; i < n; ++i) {
    engine::Image* img = drillCountImages[static_cast<size_t>(i)];
    // At level 3 this shows segments 0 to 2, and from level 9 on it shows no more than the first
    // nine. The first and last segments are settled again after the loop.
    img->SetActive(i < std::min(L, 9));
    if (i == 0) {
      img->color = i < c ? bottomFillSprite : bottomEmptySprite;
    } else {
      img->color = i < c ? fillSprite : emptySprite;
    }
  }
  // front() and back() must not be called on an empty vector.
  if (n == 0) return;
  engine::Image* top = drillCountImages.back();
  top->SetActive(m > 1);
  drillCountImages.front()->SetActive(true);
  // The top segment fills only when every allowed slot is in use, whatever its own position in the
  // gauge.
  top->color = c == m ? topFillSprite : topEmptySprite;
  if (segmentPitch > 0) {
    float x = segmentStartX;
    for (engine::Image* img : drillCountImages) {
      // Hidden segments take no room, so the top one follows directly on the last one shown: with
      // start 10, pitch 20 and four shown, they stand at 10, 30, 50 and 70.
      if (!img->activeSelf()) continue;
      img->localPosition.x = x;
      x += segmentPitch;
    }
  }
}

void DrillContainer::SetStartDrills() { StartRoutine(StartDrills()); }

engine::Routine DrillContainer::StartDrills() {
  startingDrills_ = true;
  // The list is moved into the routine's own copy and emptied, so calling SetStartDrills again
  // does not start the same records twice, and filling the list anew during the pauses does not
  // disturb the loop.
  std::vector<DrillDataObject*> records = StartWorkDrills;
  StartWorkDrills.clear();
  for (DrillDataObject* record : records) {
    SetDrill(record);
    // Random pauses keep the drills' ticks out of step.
    co_await engine::WaitForSeconds(engine::Random::Range(0.0f, 0.3f));
  }
  SetDrillCountLabel();
  startingDrills_ = false;
}

BigInt DrillContainer::EarnPerSec() const {
  BigInt total(0);
  double m = StageData::current ? StageData::current->staticData.earingUp : 1.0;
  bool five = FiveTimes(), fast = DoubleSpeed();
  int factor = five && fast ? FormulaData::UFORewardMultiply * 2 : five ? FormulaData::UFORewardMultiply : fast ? 2 : 1;
  for (DrillControl* d : drillObjects) {
    if (!d->activeSelf() || !d->dataObject || !d->gold) continue;
    // Each drill is scaled by the stage on its own and the whole factor applied afterwards. With E
    // 100, a stage multiplier of 1 and both bonuses this gives 1000, where GoldPerSecond gives
    // 2000.
    BigInt base = FormulaData::DrillMultyplyDouble(d->gold->val(), m);
    total += factor == 1 ? base : base * BigInt(factor);
  }
  return total;
}

float DrillContainer::ScrollSpeed() const {
  bool five = FiveTimes(), fast = DoubleSpeed();
  // Drills of levels 3 and 5 with one bonus give 8 × 0.075 = 0.6.
  float perLevel = five && fast ? 0.1f : five || fast ? 0.075f : 0.05f;
  float speed = 0;
  for (DrillControl* d : drillObjects) {
    if (d->activeSelf() && d->dataObject && d->gold) speed += static_cast<float>(d->dataObject->Lv.val()) * perLevel;
  }
  return speed;
}

void DrillContainer::EarningChanged() {
  if (BackgroundScroll* back = BackgroundScroll::current) back->SetSpeed(ScrollSpeed());
  earningChangeEvent.Raise();
}

BigInt DrillContainer::GoldPerSecond() const {
  BigInt total(0);
  double m = StageData::current ? StageData::current->staticData.earingUp : 1.0;
  int ticksPerSecond = DoubleSpeed() ? 2 : 1;
  int five = FiveTimes() ? FormulaData::UFORewardMultiply : 1;
  for (DrillControl* d : drillObjects) {
    if (!d->activeSelf() || !d->dataObject || !d->gold) continue;
    // Uses the same per-tick formula as the slot's earning routine, and the bonus factors are
    // whole numbers, so multiplying the sum at the end gives exactly what the single ticks add up
    // to.
    total += FormulaData::DrillGoldPerTick(d->gold->val(), m);
  }
  return total * BigInt(five * ticksPerSecond);
}

void DrillContainer::CheckBugDrill() const {
  for (DrillControl* d : drillObjects) {
    // Reports slots that hold a record which is not itself marked as working; it changes nothing.
    if (d->activeSelf() && d->dataObject && !d->dataObject->nowWork.val()) {
      engine::log::Info("드릴번호 : {0} 일하는 중 : {1}", d->dataObject->num, d->dataObject->nowWork.val());
    }
  }
}

nlohmann::json DrillContainer::StateJson() const {
  nlohmann::json slots = nlohmann::json::array();
  for (DrillControl* d : drillObjects) {
    nlohmann::json s = {{"working", d->activeSelf() && d->nowWork}};
    if (d->activeSelf() && d->dataObject) {
      s["record"] = d->dataObject->num;
      s["level"] = d->dataObject->Lv.val();
    }
    slots.push_back(s);
  }
  nlohmann::json out = {{"slots", slots}, {"inUse", currentSetDrillCount()}, {"earnPerSec", EarnPerSec().ToString()}};
  if (canSetDrillLabel) out["label"] = canSetDrillLabel->GetText();
  return out;
}
