// Saves in a loop for the crash test: each round raises a counter, rewrites a payload whose
// size depends on it, saves, and acknowledges the counter on standard output once SaveData has
// returned (the new file is renamed into place by then). The parent kills it at random.
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "persistence/DataSaveBinary.h"
#include "persistence/DocumentLock.h"
#include "tests/persistence/SaveCrashRecord.h"

#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: save_crash_child FOLDER SETTINGS\n");
    return 2;
  }
  engine::log::SetVerbose(false);
  engine::Settings::Get().LoadFile(argv[2]);
  engine::Platform::Get().SetDocumentFolder(argv[1]);
  DocumentLock lock;
  if (!lock.TryLock(argv[1])) {
    std::fprintf(stderr, "%s\n", lock.message().c_str());
    return 3;
  }
  DataSaveBinary store;
  store.MakeData();
  int32_t n = store.GetInt(SaveCrashRecord::kCounter);
  for (;;) {
    ++n;
    SaveCrashRecord::Fill(store, n);
    if (store.SaveData() != DataSaveBinary::SaveResult::Written) return 4;
    if (::write(STDOUT_FILENO, &n, sizeof n) != sizeof n) return 5;
  }
}
