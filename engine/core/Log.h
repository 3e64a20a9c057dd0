#pragma once
// Log lines at three levels. Texts may use numbered placeholders ("restTimeSec : {0}").
#include <fmt/format.h>

#include <string_view>

namespace engine::log {

enum class Level { Info, Warning, Error };

void Write(Level level, std::string_view text);
// Tests can watch what was logged; the sink sees every line after it is formatted.
using Sink = void (*)(Level, std::string_view, void* user);
void SetSink(Sink sink, void* user);
// Lines at Info level are dropped unless verbose; warnings and errors always go out.
void SetVerbose(bool verbose);

template <class... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) {
  Write(Level::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void Warning(fmt::format_string<Args...> f, Args&&... args) {
  Write(Level::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
  Write(Level::Error, fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace engine::log
