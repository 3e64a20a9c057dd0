// The JSON store's record reader. Whatever it reads must write and read again to the same
// record, floats bit for bit.
#include "persistence/JsonDataType.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto read = JsonDataType::FromText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read.ok()) return 0;
  auto again = JsonDataType::FromText(read.record.ToText());
  if (!again.ok() || !(again.record == read.record)) std::abort();
  return 0;
}
