/*
 * Starts a time server on loopback over a report store in the given folder, and turns a failure of
 * either into a warning and a null result, so that the game can go on without it.
 */
#include "LocalTimeService.h"

#include "engine/core/Log.h"

std::unique_ptr<LocalTimeService> LocalTimeService::Start(const std::filesystem::path& folder) {
  std::unique_ptr<LocalTimeService> service(new LocalTimeService);
  try {
    service->store_ = std::make_unique<SqliteReportStore>(folder / "reports.sqlite");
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
