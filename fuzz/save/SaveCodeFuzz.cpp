// A save code as a player pastes it, under the build's key setting. The first byte picks: odd
// feeds the rest as the code itself; even frames it first (head and check digits that hold),
// so mutations reach the save file inside instead of dying at the check digits.
// Checked: the reader never throws, a refusal always says why, and an accepted code gives a
// record whose own code reads back the same.
#include "BuildKey.h"
#include "persistence/SaveCode.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string& key = BuildKey();
  auto d = (data[0] & 1) ? SaveCode::Decode(rest, key) : SaveCode::Decode(SaveCode::FromFileText(rest), key);
  if (d.ok()) {
    auto again = SaveCode::Decode(SaveCode::Encode(d.data, key), key);
    if (!again.ok() || !(again.data == d.data)) std::abort();
  } else if (d.detail.empty() || !d.data.Empty()) {
    std::abort();
  }
  return 0;
}
