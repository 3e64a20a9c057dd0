#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine::log {
namespace {

Sink g_sink = nullptr;
void* g_user = nullptr;
bool g_verbose = true;

spdlog::logger& Logger() {
  // Log lines go to standard error so that the headless driver's standard output stays JSON.
  static auto logger = [] {
    auto l = spdlog::stderr_color_mt("drillstone");
    l->set_pattern("%H:%M:%S.%e %^%l%$ %v");
    return l;
  }();
  return *logger;
}

}  // namespace

void SetSink(Sink sink, void* user) {
  g_sink = sink;
  g_user = user;
}

void SetVerbose(bool verbose) { g_verbose = verbose; }

void Write(Level level, std::string_view text) {
  if (g_sink) g_sink(level, text, g_user);
  switch (level) {
    case Level::Info:
      if (g_verbose) Logger().info("{}", text);
      break;
    case Level::Warning:
      Logger().warn("{}", text);
      break;
    case Level::Error:
      Logger().error("{}", text);
      break;
  }
}

}  // namespace engine::log
