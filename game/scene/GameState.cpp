/*
 * Answers the headless state of both scenes, key by key. Each table row pairs a key with a plain
 * function that looks up the current component when it is called and returns its state as JSON.
 * Register passes the rows to the application together with the owner node. Since the functions
 * are only stored at that point, a scene may register its table before its components exist.
 */
#include "scene/GameState.h"

#include "ads/ADControlDummy.h"
#include "board/MergeControl.h"
#include "board/MergeBaseCell.h"
#include "board/MergeBoxShowControl.h"
#include "board/MergeCellEffect.h"
#include "drills/BackgroundScroll.h"
#include "hud/CoinEffectControl.h"
#include "hud/GemEffectControl.h"
#include "bonus/AchievementData.h"
#include "bonus/AchievementUIControl.h"
#include "bonus/OthersData.h"
#include "bonus/OthersUIControl.h"
#include "bonus/DoubleSpeedControl.h"
#include "bonus/LvUpEffectUIControl.h"
#include "bonus/MaxDrillUpEffectUIControl.h"
#include "bonus/RestTimeReward.h"
#include "bonus/StageUpEffectUIControl.h"
#include "bonus/UFOControl.h"
#include "bonus/UFORewardControl.h"
#include "drills/CurrencyData.h"
#include "drills/DrillContainer.h"
#include "drills/FieldStrata.h"
#include "drills/DrillData.h"
#include "drills/LvData.h"
#include "drills/StageData.h"
#include "engine/platform/AtomicFile.h"
#include "engine/scene/App.h"
#include "hud/MainUIControl.h"
#include "hud/NextLvDrillData.h"
#include "media/AudioSourcePool.h"
#include "net/TamperReportSender.h"
#include "net/TimeStamp.h"
#include "net/WebAccess.h"
#include "persistence/DataSaveBinary.h"
#include "persistence/DataSaveJson.h"
#include "persistence/SaveData.h"
#include "shop/DrillBuyControl.h"
#include "shop/DrillStoreControl.h"
#include "shop/DrillStoreData.h"
#include "shop/FreeDrillControl.h"
#include "shop/FreeGoldBoxUIControl.h"
#include "shop/MultiDrillPurchaseControl.h"
#include "settings/SettingsControl.h"
#include "startup/GameTimer.h"
#include "startup/LoadingSceneControl.h"
#include "startup/MainController.h"
#include "ui/PopUp.h"
#include "ui/UIPanelControl.h"
#include "ui/VxToastMessage.h"
#include "tutorial/FingerMoveControl.h"
#include "tutorial/TutorialControl.h"

using nlohmann::json;

namespace scenes {
namespace {

// A component's own part, null while it does not exist.
template <class T>
json Part() {
  // The pointer is const, so a component used with Part needs a StateJson that is const. Both
  // branches are made json so that the conditional has one type.
  const T* c = T::current.get();
  return c ? json(c->StateJson()) : json();
}

// A part with what other components add to it; null stays null.
json With(json base, std::initializer_list<json> extras) {
  // Without its main component a key stays null, even when the extras exist: "field" is null
  // without DrillContainer, whatever MainUIControl would add.
  if (!base.is_object()) return base;
  for (const json& e : extras) {
    // An extra whose component is missing is null and is skipped, since update throws on anything
    // but an object. On equal keys the later extra wins: {"a":1} with {"a":2} gives {"a":2}.
    if (e.is_object()) base.update(e);
  }
  return base;
}

// The free drill's level is held by the panel, not by the store's data, so it is added here. It
// reads -1 while there is no panel; without the store's data the whole part is null.
json Shop() {
  const auto* panel = DrillStoreControl::current.get();
  return With(Part<DrillStoreData>(), {{{"freeDrillLv", panel ? panel->FreeDrillLv : -1}}});
}

// The document store (its categories) and the JSON store beside the save.
json Documents() {
  // Both keys are present in any case; a store that does not exist shows as null under its own
  // key.
  const DataSaveJson* jsonStore = DataSaveJson::current;
  return {{"saveData", Part<SaveData>()}, {"saveFile", jsonStore ? json(jsonStore->StateJson()) : json()}};
}

// Every file of the game that could not be read and was kept aside in this run.
json KeptAside() {
  // Made an array from the start, so a run with nothing kept aside answers [] and not null.
  json files = json::array();
  for (const auto& k : engine::KeptAsideFiles()) {
    // Names only, without their folders.
    files.push_back({{"file", k.file.filename().string()}, {"keptAs", k.keptAs.filename().string()}, {"why", k.why}});
  }
  return files;
}

// The effects on screen and their pools' use: looks only, no game state.
json Effects() {
  // Stays an empty array when there is no board or no merge is playing.
  json merges = json::array();
  if (const MergeControl* board = MergeControl::current) {
    for (const MergeBaseCell* cell : board->cells) {
      // A cell may have no effect yet, so the pointer is tested before playing() is asked.
      if (!cell->effect || !cell->effect->playing()) continue;
      json m = cell->effect->StateJson();
      // The cell's number is added to the effect's own state, so two merges playing at once can be
      // told apart.
      m["cell"] = cell->cellNum;
      merges.push_back(m);
    }
  }
  return {{"merges", merges},
          {"fallingBoxes", Part<MergeBoxShowControl>()},
          {"coins", Part<CoinEffectControl>()},
          {"gems", Part<GemEffectControl>()},
          {"background", Part<BackgroundScroll>()}};
}

// The part is a bare function pointer, which lets the tables be constexpr. A lambda in a row
// therefore cannot capture anything and has to reach its component through current.
struct Entry {
  const char* key;
  json (*part)();
};

// Every key of the headless state of the game scene, and who answers it.
constexpr Entry kGameState[] = {
    {"currency", Part<CurrencyData>},
    {"level", Part<LvData>},
    {"stage", Part<StageData>},
    {"board", [] { return With(Part<MergeControl>(), {Part<DrillData>(), Part<NextLvDrillData>()}); }},
    {"field", [] { return With(Part<DrillContainer>(), {Part<MainUIControl>()}); }},
    {"fieldArt", Part<FieldStrata>},
    {"save", Part<DataSaveBinary>},
    {"documents", Documents},
    {"keptAside", KeptAside},
    {"clock", Part<GameTimer>},
    {"started", [] { return MainController::current ? MainController::current->StateJson() : json(false); }},
    {"panels", Part<UIPanelControl>},
    {"popup", Part<PopUp>},
    {"toast", Part<VxToastMessage>},
    {"audio", Part<AudioSourcePool>},
    {"ad", Part<ADControlDummy>},
    {"shop", Shop},
    {"shopPanel", Part<DrillStoreControl>},
    {"quickBuy", Part<DrillBuyControl>},
    {"multiDrillPanel", Part<MultiDrillPurchaseControl>},
    {"maxDrillPanel", Part<MaxDrillUpEffectUIControl>},
    {"levelUpPanel", Part<LvUpEffectUIControl>},
    {"stageUpPanel", Part<StageUpEffectUIControl>},
    {"upgrades", Part<OthersData>},
    {"upgradePanel", Part<OthersUIControl>},
    {"achievements", Part<AchievementData>},
    {"achievementPanel", Part<AchievementUIControl>},
    {"settings", Part<SettingsControl>},
    {"web", Part<WebAccess>},
    {"timeStamp", Part<TimeStamp>},
    {"restTime", Part<RestTimeReward>},
    {"reports", Part<TamperReportSender>},
    {"doubleSpeed", Part<DoubleSpeedControl>},
    {"ufo", Part<UFOControl>},
    {"ufoReward", Part<UFORewardControl>},
    {"freeBox", Part<FreeDrillControl>},
    {"goldBoxPanel", Part<FreeGoldBoxUIControl>},
    {"effects", Effects},
    // The tutorial's state, the movable cell and where the finger asks to tap or drag.
    {"tutorial", [] { return With(Part<TutorialControl>(), {{{"finger", Part<FingerMoveControl>()}}}); }},
};

constexpr Entry kLoadingState[] = {
    {"loading", Part<LoadingSceneControl>},
};

// N is deduced from the array, so a row added to either table is registered without a count to
// keep in step.
template <size_t N>
void Register(engine::Node* owner, const Entry (&entries)[N]) {
  auto* app = engine::App::current;
  // Without an application the scene is still built, only with no state to ask for.
  if (!app) return;
  for (const Entry& e : entries) app->AddStateProvider(owner, e.key, e.part);
}

}  // namespace

// The owner is passed on with every row, so the keys are tied to the node given here; BuildLoading
// gives its scene's root.
void AddGameState(engine::Node* owner) { Register(owner, kGameState); }
void AddLoadingState(engine::Node* owner) { Register(owner, kLoadingState); }

}  // namespace scenes
