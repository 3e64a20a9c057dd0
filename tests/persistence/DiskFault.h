#pragma once
// A disk that fills up, for tests. A test executable linked with -Wl,--wrap=write and
// -Wl,--wrap=rename (and DiskFault.cpp) sends every write(2) and rename(2) made by our own code
// through here: after Fill(n), writes to regular files store n more bytes and then fail with
// ENOSPC, as on a full disk, until Free(). Pipes, terminals and the C library's own writes are
// left alone. After PinName(name), a file of that name cannot be renamed away (EPERM, as for
// an immutable file), until Unpin(); renames onto it still work.
#include <cstddef>
#include <string>

namespace disk_fault {

void Fill(size_t bytesLeft = 0);
void Free();
void PinName(const std::string& fileName);
void Unpin();

// Fills the disk for one scope.
struct Full {
  explicit Full(size_t bytesLeft = 0) { Fill(bytesLeft); }
  ~Full() { Free(); }
  Full(const Full&) = delete;
  Full& operator=(const Full&) = delete;
};

// Pins a file name for one scope.
struct Pinned {
  explicit Pinned(const std::string& fileName) { PinName(fileName); }
  ~Pinned() { Unpin(); }
  Pinned(const Pinned&) = delete;
  Pinned& operator=(const Pinned&) = delete;
};

}  // namespace disk_fault
