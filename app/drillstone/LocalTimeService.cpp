#include "LocalTimeService.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

// The store in the game's folder. A file it cannot use (not a database, damaged, not a regular
// file, far too large) would keep the service, and the offline reward with it, off at every
// launch: it is kept aside and a new one is started (the move is noted for the player). A file
// that is only busy or forbidden is left alone.
std::unique_ptr<SqliteReportStore> OpenStore(const fs::path& file) {
  std::string why;
  const engine::LimitedRead check = engine::CheckFileLimited(file, LocalTimeService::kMaxFileBytes);
  if (check.status == engine::LimitedRead::Status::Failed) throw StoreError("cannot open " + check.Refusal());
  if (check.ok() || check.status == engine::LimitedRead::Status::Missing) {
    try {
      return std::make_unique<SqliteReportStore>(file);
    } catch (const SqliteReportStore::NotADatabase& e) {
      why = e.what();
    }
  } else {
    why = check.detail;
  }
  std::string error;
  auto aside = engine::MoveAside(file, why, &error);
  if (!aside) throw StoreError(file.string() + " cannot be used (" + why + ") nor kept aside (" + error + ")");
  // Its journal goes with it, so that the copy kept opens as it was; the shared-memory index is
  // rebuilt from the journal and only goes.
  std::error_code ec;
  for (const char* part : {"-wal", "-journal"}) {
    fs::path from = file, to = *aside;
    from += part;
    to += part;
    if (engine::Exists(from)) fs::rename(from, to, ec);
  }
  fs::path shm = file;
  shm += "-shm";
  fs::remove(shm, ec);
  engine::log::Warning("the time service's report file {0} cannot be used ({1}); kept as {2}, and a new one is started", file.string(),
                       why, aside->string());
  return std::make_unique<SqliteReportStore>(file);
}

}  // namespace

std::unique_ptr<LocalTimeService> LocalTimeService::Start(const std::filesystem::path& folder) {
  std::unique_ptr<LocalTimeService> service(new LocalTimeService);
  try {
    service->store_ = OpenStore(folder / kFileName);
    TimeServerOptions options;
    options.address = "127.0.0.1";  // nothing outside this machine reaches it
    options.port = 0;
    options.startThreads = 2;  // one game asks it a few times a launch
    options.maxConnections = 8;
    service->server_ = std::make_unique<TimeServer>(*service->store_, SystemClock::Instance(), options);
    service->server_->Start();
  } catch (const std::exception& e) {
    engine::log::Warning("the game's own time service could not start ({0}); the offline reward waits for a server", e.what());
    return nullptr;
  }
  engine::log::Info("the game's own time service answers at {0}", service->server_->BaseUrl());
  return service;
}

LocalTimeService::~LocalTimeService() {
  // server_ is still null when opening the store threw, and the half-built service is destroyed
  // then too.
  if (server_) server_->Stop();
}
