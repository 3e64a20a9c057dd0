#include "startup/MainController.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "media/AudioSourcePool.h"
#include "persistence/DataSaveBinary.h"
#include "text/TextUnit.h"
#include "ui/PopUp.h"
#include "startup/VxMainControl.h"
#include "values/GameData.h"

MainController::MainController() : engine::Behaviour("MainController") {}

void MainController::Start() {
  if (LoadingImage) LoadingImage->SetActive(true);
  StartRoutine(StartRoutineBody());
}

engine::Routine MainController::StartRoutineBody() {
  // VxMainControl may not exist or have started yet, so both are checked again each frame.
  while (!VxMainControl::current || !VxMainControl::current->DataReady) {
    ++framesWaited;
    co_await engine::NextFrame();
  }
  for (const Step& step : makeDataOrder) {
    engine::log::Info("MakeData {0}", step.name);
    step.makeData();
  }
  // This only schedules SetDrills; the afterMakeData steps below still run before it.
  Invoke(0.2, [this] { SetDrills(); });
  for (const auto& step : afterMakeData) step();
  // Written only while still false, so later starts leave the value alone.
  if (GameData::current && GameData::current->alreadyUseGame && !GameData::current->alreadyUseGame->val()) {
    GameData::current->alreadyUseGame->val(true);
  }
  if (AudioSourcePool::current) AudioSourcePool::current->StartMusic(music::field);
}

void MainController::SetDrills() {
  for (const auto& step : setDrills) step();
  if (LoadingImage) LoadingImage->SetActive(false);
  for (const auto& step : afterSetDrills) step();
  gameStarted = true;
  TellAboutDamagedSave();
}

void MainController::TellAboutKeptAsideFiles() {
  // Besides the save (told above), the files whose loss a player notices: their settings (the
  // language, the sound), and the time service's records, without which the offline reward
  // stopped. The other stores hold nothing a player sees; the log and the state tell of them.
  struct Told {
    std::string_view file;
    const char* text;
  };
  static constexpr Told kTold[] = {{"prefs.json", "prefsDamaged"}, {"reports.sqlite", "timeServiceDamaged"}};
  engine::TellKeptAside([](const engine::KeptAside& k) {
    for (const Told& t : kTold) {
      if (k.file.filename() != t.file) continue;
      PopUp::Show(TextUnit::Warning(), TextUnit::GetText(StringFileName::defaults, t.text, {k.keptAs.filename().string()}), TextUnit::OK(),
                  nullptr);
    }
  });
}

void MainController::TellAboutDamagedSave() {
  DataSaveBinary* store = DataSaveBinary::current;
  if (!store) return;
  const auto& report = store->loadReport();
  if (report.damagedFile) {
    std::string key = report.savingBlocked  ? "saveBlocked"
                      : report.newerVersion ? (report.restoredFromBackup ? "saveNewerRestored" : "saveNewer")
                                            : (report.restoredFromBackup ? "saveRestored" : "saveDamaged");
    PopUp::Show(TextUnit::Warning(), TextUnit::GetText(StringFileName::defaults, key), TextUnit::OK(), nullptr);
  }
  TellAboutKeptAsideFiles();
  // Once when saving starts to fail (at once for a first-run write that already failed).
  store->SetSaveFailedHook(
      [] { PopUp::Show(TextUnit::Warning(), TextUnit::GetText(StringFileName::defaults, "saveFailed"), TextUnit::OK(), nullptr); });
}
