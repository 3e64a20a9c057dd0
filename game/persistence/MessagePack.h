#pragma once
// The save record's payload (layer 4 of SaveFileFormat): BinaryData's seven dictionaries as one
// MessagePack map, member by member in record order, each a map of text keys to values.
// Written by hand in the smallest forms, with a signed form for every integer, float 32 for
// floats and float 64 for doubles: a packaged writer (nlohmann's to_msgpack) picks unsigned
// forms for positive integers and float 32 for doubles that fit one, and would change the
// file's bytes. Read through nlohmann's parser, feeding a handler that takes this one shape
// and stops at anything else, so nesting can never run deep; every integer form is read.
#include "persistence/BinaryData.h"

#include <string>
#include <string_view>

class MessagePack {
 public:
  static std::string Encode(const BinaryData& data);
  // Fills `out` from a whole payload (trailing bytes are refused). False, with `error` saying
  // what was wrong, when it does not decode; `out` may then hold part of it.
  static bool Decode(std::string_view payload, BinaryData& out, std::string& error);
};
