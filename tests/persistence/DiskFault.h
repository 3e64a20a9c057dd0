#pragma once
// A disk that fills up, for tests. A test executable linked with -Wl,--wrap=write (and
// DiskFault.cpp) sends every write(2) made by our own code through here: after Fill(n), writes
// to regular files store n more bytes and then fail with ENOSPC, as on a full disk, until
// Free(). Pipes, terminals and the C library's own writes are left alone.
#include <cstddef>

namespace disk_fault {

void Fill(size_t bytesLeft = 0);
void Free();

// Fills the disk for one scope.
struct Full {
  explicit Full(size_t bytesLeft = 0) { Fill(bytesLeft); }
  ~Full() { Free(); }
  Full(const Full&) = delete;
  Full& operator=(const Full&) = delete;
};

}  // namespace disk_fault
