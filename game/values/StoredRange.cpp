/*
 * Logs range repairs out of line, so the header's templates need no logging include.
 */
#include "values/StoredRange.h"

#include "engine/core/Log.h"

namespace stored_range {

void Warn(std::string_view key, int64_t found, int64_t kept) {
  engine::log::Warning("stored value {0} = {1} is out of range; repaired to {2}", key, found, kept);
}

}  // namespace stored_range
