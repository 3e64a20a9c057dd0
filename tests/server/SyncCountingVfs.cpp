/*
 * Wraps SQLite's default VFS so that syncs are counted on their way through. A file opened here is
 * a small header followed by the default VFS's own file object, and the method table forwards each
 * call to that inner object. Open fills in the header, so the other functions depend on it having
 * run. The rest of the VFS is a copy of the default one and goes straight to it. SyncCountingVfs
 * has to be called before a database is opened under the name it returns.
 */
#include "SyncCountingVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <string_view>

namespace servertest {

namespace {

sqlite3_vfs* real = nullptr;
sqlite3_vfs counting;

// Our file, followed in the same block by the default VFS's own.
struct File {
  // Must stay first: SQLite holds a sqlite3_file*, and the casts need it to be the address of the
  // File as well.
  sqlite3_file base;
  sqlite3_file* inner;
  bool wal;
};

sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

int Close(sqlite3_file* f) { return Inner(f)->pMethods->xClose(Inner(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return Inner(f)->pMethods->xRead(Inner(f), p, n, at); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
  return Inner(f)->pMethods->xWrite(Inner(f), p, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Inner(f)->pMethods->xTruncate(Inner(f), size); }
int Sync(sqlite3_file* f, int flags) {
  // Counts before the inner sync and whatever its result, so a failing sync counts too. A file
  // opened without the WAL flag, such as a rollback journal, counts as database.
  ++(reinterpret_cast<File*>(f)->wal ? Syncs().wal : Syncs().database);
  return Inner(f)->pMethods->xSync(Inner(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Inner(f)->pMethods->xFileSize(Inner(f), size); }
int Lock(sqlite3_file* f, int level) { return Inner(f)->pMethods->xLock(Inner(f), level); }
int Unlock(sqlite3_file* f, int level) { return Inner(f)->pMethods->xUnlock(Inner(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Inner(f)->pMethods->xFileControl(Inner(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
  return Inner(f)->pMethods->xShmMap(Inner(f), region, size, extend, p);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Inner(f)->pMethods->xShmUnmap(Inner(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** p) { return Inner(f)->pMethods->xFetch(Inner(f), at, n, p); }
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return Inner(f)->pMethods->xUnfetch(Inner(f), at, p); }

// Version 3 promises SQLite the Shm and Fetch methods. They call the inner ones unchecked, so the
// default VFS's files must offer version 3 too.
const sqlite3_io_methods kMethods = {3,        Close,       Read,        Write,      Truncate,         Sync,
                                     FileSize, Lock,        Unlock,      CheckReservedLock, FileControl, SectorSize,
                                     DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  File* file = reinterpret_cast<File*>(f);
  file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
  file->wal = (flags & SQLITE_OPEN_WAL) != 0;
  file->base.pMethods = nullptr;
  const int rc = real->xOpen(real, name, file->inner, flags, outFlags);
  // SQLite closes a file only when its methods are set.
  if (file->inner->pMethods) file->base.pMethods = &kMethods;
  return rc;
}

}  // namespace

SyncCounts& Syncs() {
  static SyncCounts counts;
  return counts;
}

const char* SyncCountingVfs() {
  static std::once_flag once;
  // Repeating this would clear pNext while the VFS is already linked into SQLite's list.
  std::call_once(once, [] {
    real = sqlite3_vfs_find(nullptr);
    counting = *real;
    counting.zName = "drillstone-sync-counting";
    // SQLite allocates this many bytes per file. A 24-byte header and an inner size of 120 would
    // make 144, with the inner file at offset 24.
    counting.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    counting.xOpen = Open;
    counting.pNext = nullptr;
    // The 0 leaves the default VFS in place, so a database must name this one to be counted.
    sqlite3_vfs_register(&counting, 0);
  });
  return counting.zName;
}

}  // namespace servertest
