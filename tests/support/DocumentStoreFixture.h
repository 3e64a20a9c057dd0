#pragma once
// A running document store (SaveData) in a test application on a fresh document folder.
#include "persistence/SaveData.h"
#include "tests/persistence/SaveTestFolder.h"
#include "tests/support/TestApp.h"

#include <memory>

struct DocumentStoreFixture {
  SaveTestFolder folder;
  std::unique_ptr<testing_support::TestApp> t;
  SaveData* store = nullptr;

  DocumentStoreFixture() { Restart(); }
  ~DocumentStoreFixture() { t.reset(); }
  // The next run of the game on the same folder.
  void Restart() {
    t.reset();
    engine::Platform::Get().SetDocumentFolder(folder.dir);
    t = std::make_unique<testing_support::TestApp>([this](engine::Node& root) { store = root.Add<SaveData>(); });
  }
};
