#pragma once
// One anti-tamper report as the game sends it to "/banDoubt", checked, plus the moment the
// server received it. `reportId` is made by the client; a report is stored once per id.
#include <cstdint>
#include <string>

struct Report {
  std::string reportId;  // 1-64 of [0-9A-Za-z_-]
  std::string userID;    // may be empty
  std::string version;   // the game's version
  std::string name;      // the store key (or name) of the protected value
  std::string kind;      // "int", "long", "bigint" or "string"
  int64_t count = 0;     // how many suspect reads the client saw, at least 1
  std::string lang;      // the client's language key, may be empty
  bool isDev = false;    // sent by a developer build
  int64_t receivedAt = 0;  // server time, seconds since 1970 UTC

  bool operator==(const Report&) const = default;
};
