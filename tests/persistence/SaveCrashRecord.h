#pragma once
// The state the crash test's child saves for counter n, and the check that a loaded record
// is exactly such a state.
#include "persistence/BinaryData.h"
#include "persistence/DataSaveBinary.h"

#include <string>

struct SaveCrashRecord {
  static constexpr const char* kCounter = "crashcounter";
  // The counter of the save the import child brings in.
  static constexpr int32_t kImported = 1'000'000;

  static std::string Payload(int32_t n) { return std::string(static_cast<size_t>(n % 97) * 150, static_cast<char>('a' + n % 26)); }

  static void Fill(DataSaveBinary& store, int32_t n) {
    store.SetInt(kCounter, n);
    store.SetLong("crashcheck", int64_t{n} * 7919);
    store.SetString("crashpayload", Payload(n));
    // A realistic number of entries, so a save takes as long as the game's.
    for (int i = 0; i < 300; ++i) store.SetInt("crashfiller" + std::to_string(i), n + i);
  }

  // The counter of a consistent record, or -1.
  static int32_t Check(const BinaryData& d) {
    auto counter = d._intVal.find(kCounter);
    if (counter == d._intVal.end()) return d.Empty() ? 0 : -1;
    const int32_t n = counter->second;
    auto check = d._longVal.find("crashcheck");
    auto payload = d._stringVal.find("crashpayload");
    if (check == d._longVal.end() || check->second != int64_t{n} * 7919) return -1;
    if (payload == d._stringVal.end() || payload->second != Payload(n)) return -1;
    if (d._intVal.size() != 301) return -1;
    return n;
  }
};
