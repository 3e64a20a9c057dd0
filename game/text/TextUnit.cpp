/*
 * Fetches interface texts through TextParser in the language in effect and fills in their
 * placeholders with fmt.
 */
#include "text/TextUnit.h"

#include "engine/core/Log.h"
#include "text/Text_defaults.h"
#include "text/TextParser.h"

#include <fmt/args.h>
#include <fmt/format.h>

std::string TextUnit::Lookup(StringFileName file, std::string_view key) { return TextParser::GetStr(file, key); }

std::string TextUnit::Format(std::string_view text, const std::vector<Param>& prams) {
  // The number and types of the parameters are known only at run time, so they gather in a dynamic
  // store and vformat checks them against the text.
  fmt::dynamic_format_arg_store<fmt::format_context> args;
  for (const auto& p : prams) {
    std::visit([&args](const auto& v) { args.push_back(v); }, p);
  }
  try {
    return fmt::vformat(text, args);
  } catch (const fmt::format_error& e) {
    engine::log::Warning("text '{}' does not take its {} parameter(s): {}", text, prams.size(), e.what());
    // A text that does not fit its parameters is returned with its placeholders, so a bad table
    // entry does not throw into the caller.
    return std::string(text);
  }
}

std::string TextUnit::Yes() { return GetText(StringFileName::defaults, Text_defaults::yes); }
std::string TextUnit::No() { return GetText(StringFileName::defaults, Text_defaults::no); }
std::string TextUnit::OK() { return GetText(StringFileName::defaults, Text_defaults::ok); }
std::string TextUnit::Warning() { return GetText(StringFileName::defaults, Text_defaults::warning); }
std::string TextUnit::result() { return GetText(StringFileName::defaults, Text_defaults::result); }
