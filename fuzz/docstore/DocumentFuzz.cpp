// The category document's text reader. Whatever it reads must be written back to a text that
// reads again with the same categories (categories holding null are left out by the writer).
#include "persistence/SaveData.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = SaveData::ParseDocument(text);
  if (!parsed.ok()) {
    if (!parsed.doc.empty()) std::abort();  // a refusal keeps nothing half-read
    return 0;
  }
  auto again = SaveData::ParseDocument(SaveData::DocumentText(parsed.doc));
  if (!again.ok()) std::abort();
  size_t kept = 0;
  for (const auto& [category, value] : parsed.doc) {
    if (value.is_null()) continue;
    ++kept;
    if (again.doc.find(category) == again.doc.end()) std::abort();
  }
  if (again.doc.size() != kept) std::abort();
  return 0;
}
