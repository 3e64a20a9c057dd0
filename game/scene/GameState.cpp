#include "scene/GameState.h"

#include "board/MergeBaseCell.h"
#include "board/MergeControl.h"
#include "board/MergeObject.h"
#include "drills/CurrencyData.h"
#include "drills/DrillContainer.h"
#include "drills/DrillControl.h"
#include "drills/DrillData.h"
#include "drills/LvData.h"
#include "drills/StageData.h"
#include "engine/scene/App.h"
#include "persistence/DataSaveBinary.h"
#include "startup/GameTimer.h"
#include "startup/MainController.h"
#include "ui/MainUIControl.h"
#include "ui/NextLvDrillData.h"
#include "ui/VxLabel.h"

using nlohmann::json;

namespace scenes {
namespace {

json Currency() {
  auto* c = CurrencyData::current.get();
  if (!c || !c->Gold) return nullptr;
  return {{"gold", c->Gold->val().ToString()},
          {"fairystone", c->Fairystone->val()},
          {"fairystoneEarned", c->FairystoneEarn->val()},
          {"fairystoneUsed", c->FairystoneUsage->val()}};
}

json Level() {
  auto* l = LvData::current.get();
  if (!l || !l->Lv) return nullptr;
  return {{"level", l->Lv->val()}, {"exp", l->ExPoint->val()}, {"expPercent", l->expPercent()}, {"cells", l->GetMergeCellCount()},
          {"slots", l->MaxDrillCount()}};
}

json Stage() {
  auto* s = StageData::current.get();
  if (!s || !s->_currentStage) return nullptr;
  return {{"stage", s->_currentStage->val()}, {"dug", s->DigGold->val().ToString()}, {"reserve", s->staticData.goldReserve.ToString()},
          {"multiplier", s->staticData.earingUp}, {"percent", s->percent()}, {"label", s->DepthLabel ? s->DepthLabel->GetText() : ""}};
}

json Board() {
  auto* b = MergeControl::current.get();
  if (!b) return nullptr;
  json cells = json::array();
  for (MergeBaseCell* cell : b->cells) {
    json c = {{"active", cell->activeSelf()}};
    if (MergeObject* m = cell->mergeObject) {
      c["level"] = m->Lv();
      c["boxed"] = m->boxShown();
      c["goldBox"] = m->isGoldBox;
      c["working"] = m->dataObject && m->dataObject->nowWork.val();
      c["record"] = m->dataObject ? m->dataObject->num : -1;
    }
    cells.push_back(c);
  }
  json queue = json::array();
  for (int lv : b->mergeObjectQueue) queue.push_back(lv);
  json out = {{"cells", cells}, {"queue", queue}, {"selected", b->selectedMergeObject ? b->selectedMergeObject->CellNum() : -1}};
  if (auto* d = DrillData::current.get(); d && d->maxDrillLv) out["maxDrillLevel"] = d->maxDrillLv->val();
  if (auto* n = NextLvDrillData::current.get()) out["nextLevelPercent"] = n->percent();
  return out;
}

json Field() {
  auto* f = DrillContainer::current.get();
  if (!f) return nullptr;
  json slots = json::array();
  for (DrillControl* d : f->drillObjects) {
    json s = {{"working", d->activeSelf() && d->nowWork}};
    if (d->activeSelf() && d->dataObject) {
      s["record"] = d->dataObject->num;
      s["level"] = d->dataObject->Lv.val();
    }
    slots.push_back(s);
  }
  json out = {{"slots", slots}, {"inUse", f->currentSetDrillCount()}};
  if (auto* m = MainUIControl::current.get(); m && m->GoldEarningPerSecLabel) out["goldPerSecond"] = m->GoldEarningPerSecLabel->GetText();
  if (f->canSetDrillLabel) out["label"] = f->canSetDrillLabel->GetText();
  return out;
}

}  // namespace

void AddGameState(engine::Node* owner) {
  auto* app = engine::App::current;
  if (!app) return;
  app->AddStateProvider(owner, "currency", Currency);
  app->AddStateProvider(owner, "level", Level);
  app->AddStateProvider(owner, "stage", Stage);
  app->AddStateProvider(owner, "board", Board);
  app->AddStateProvider(owner, "field", Field);
  app->AddStateProvider(owner, "save", [] { return DataSaveBinary::current ? DataSaveBinary::current->StateJson() : json(); });
  app->AddStateProvider(owner, "clock", [] { return json{{"gameTimer", GameTimer::TimeStamp()}}; });
  app->AddStateProvider(owner, "started", [] { return MainController::current && MainController::current->gameStarted; });
}

}  // namespace scenes
