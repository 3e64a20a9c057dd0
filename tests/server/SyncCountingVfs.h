#pragma once
// A SQLite VFS that passes everything to the default one and counts the syncs of each kind
// of file, so that a test sees whether a commit reached the disk before the call returned.
#include <atomic>

namespace servertest {

struct SyncCounts {
  std::atomic<int> wal{0};       // the write-ahead log ("...-wal")
  std::atomic<int> database{0};  // the database file itself
};

// Registers the VFS (once) under the name it returns; its counts are shared by every file.
const char* SyncCountingVfs();
SyncCounts& Syncs();

}  // namespace servertest
