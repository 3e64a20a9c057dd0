// Saves in a loop for the crash test: each round raises a counter, rewrites a payload whose
// size depends on it, saves, and acknowledges the counter on standard output once SaveData has
// returned (the new file is renamed into place by then). The parent kills it at random.
// With "import" it loads the save, acknowledges its counter, replaces the save by an imported
// one (counter kImported), acknowledges that, and waits to be killed.
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "persistence/DataSaveBinary.h"
#include "persistence/DocumentLock.h"
#include "tests/persistence/SaveCrashRecord.h"

#include <unistd.h>

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 4 && std::string_view(argv[3]) == "import")) {
    std::fprintf(stderr, "usage: save_crash_child FOLDER SETTINGS [import]\n");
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
  if (argc == 4) {
    if (::write(STDOUT_FILENO, &n, sizeof n) != sizeof n) return 5;
    BinaryData old = store.binaryData;
    SaveCrashRecord::Fill(store, SaveCrashRecord::kImported);
    BinaryData incoming = std::move(store.binaryData);
    store.binaryData = std::move(old);
    if (store.ReplaceWith(incoming) != DataSaveBinary::ReplaceResult::Replaced) return 6;
    int32_t done = SaveCrashRecord::kImported;
    if (::write(STDOUT_FILENO, &done, sizeof done) != sizeof done) return 5;
    for (;;) ::pause();
  }
  for (;;) {
    ++n;
    SaveCrashRecord::Fill(store, n);
    if (store.SaveData() != DataSaveBinary::SaveResult::Written) return 4;
    if (::write(STDOUT_FILENO, &n, sizeof n) != sizeof n) return 5;
  }
}
