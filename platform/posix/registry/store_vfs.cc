/*
 * Registers a SQLite file layer that hands its calls on to the default layer and steps in only at
 * the locks of shared memory. StoreVfsName has Register build the layer once; SQLite then opens
 * files through Open, which places the default layer's file behind a StoreFile and picks a method
 * table to match. From then on each file method finds the real file through the StoreFile and
 * calls the same method there. The state added to a file is locksLost, which ShmLock sets and
 * obeys.
 */
#include "platform/posix/registry/store_vfs.h"

#include <sqlite3.h>

#include <cstdio>
#include <new>

namespace kelvaron::platform::posix::registry {
namespace {

// A file of the store as SQLite sees it: the system layer's own file
// follows it in the same allocation (the layer's szOsFile covers both).
struct StoreFile {
  // Must stay the first member: SQLite knows the file only as a sqlite3_file pointer, and the
  // casts back to StoreFile rely on both having the same address.
  sqlite3_file base;
  sqlite3_file* real;
  // An unlock of the shared memory failed on every attempt.
  bool locksLost;
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<StoreFile*>(file)->real; }
// Valid only once the real file has methods. Open sees to that by giving SQLite a method table
// only in that case.
const sqlite3_io_methods& RealMethods(sqlite3_file* file) { return *Real(file)->pMethods; }

// Closes the real file only; the memory of both belongs to SQLite, so nothing is freed here.
int Close(sqlite3_file* file) { return RealMethods(file).xClose(Real(file)); }
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  return RealMethods(file).xRead(Real(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  return RealMethods(file).xWrite(Real(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  return RealMethods(file).xTruncate(Real(file), size);
}
int Sync(sqlite3_file* file, int flags) { return RealMethods(file).xSync(Real(file), flags); }
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
  return RealMethods(file).xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level) { return RealMethods(file).xLock(Real(file), level); }
int Unlock(sqlite3_file* file, int level) { return RealMethods(file).xUnlock(Real(file), level); }
int CheckReservedLock(sqlite3_file* file, int* reserved) {
  return RealMethods(file).xCheckReservedLock(Real(file), reserved);
}
int FileControl(sqlite3_file* file, int operation, void* argument) {
  return RealMethods(file).xFileControl(Real(file), operation, argument);
}
int SectorSize(sqlite3_file* file) { return RealMethods(file).xSectorSize(Real(file)); }
int DeviceCharacteristics(sqlite3_file* file) {
  return RealMethods(file).xDeviceCharacteristics(Real(file));
}
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** mapped) {
  return RealMethods(file).xShmMap(Real(file), region, size, extend, mapped);
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
  StoreFile& store = *reinterpret_cast<StoreFile*>(file);
  const sqlite3_io_methods& real = RealMethods(file);
  // Unlocks go down to the real file even after locksLost is set; only new locks are refused.
  if ((flags & SQLITE_SHM_UNLOCK) != 0) {
    int unlocked = real.xShmLock(store.real, offset, count, flags);
    // With kUnlockAttempts at 4, an unlock gets its first call and up to three more, without a
    // pause, and stops at the first success. If the fourth fails too, locksLost stays set until
    // Open prepares the file anew.
    for (int attempt = 1; unlocked != SQLITE_OK && attempt < kUnlockAttempts; ++attempt) {
      unlocked = real.xShmLock(store.real, offset, count, flags);
    }
    if (unlocked != SQLITE_OK) store.locksLost = true;
    return unlocked;
  }
  // An I/O error rather than SQLITE_BUSY, because SQLite answers busy by waiting and trying again.
  if (store.locksLost) return SQLITE_IOERR_SHMLOCK;
  return real.xShmLock(store.real, offset, count, flags);
}
void ShmBarrier(sqlite3_file* file) { RealMethods(file).xShmBarrier(Real(file)); }
int ShmUnmap(sqlite3_file* file, int remove) {
  return RealMethods(file).xShmUnmap(Real(file), remove);
}
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** mapped) {
  return RealMethods(file).xFetch(Real(file), offset, amount, mapped);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* mapped) {
  return RealMethods(file).xUnfetch(Real(file), offset, mapped);
}

// The methods of a file whose own methods are of version (1 to 3): the
// calls of a later version are not offered where the file has none.
constexpr sqlite3_io_methods MethodsOf(int version) {
  return {version,
          Close,
          Read,
          Write,
          Truncate,
          Sync,
          FileSize,
          Lock,
          Unlock,
          CheckReservedLock,
          FileControl,
          SectorSize,
          DeviceCharacteristics,
          ShmMap,
          ShmLock,
          ShmBarrier,
          ShmUnmap,
          Fetch,
          Unfetch};
}
// Indexed by version minus 1. The tables are constant and shared by all open files; what differs
// from file to file is in StoreFile.
constexpr sqlite3_io_methods kMethods[] = {MethodsOf(1), MethodsOf(2), MethodsOf(3)};

// The real layer must be called with its own sqlite3_vfs, never with this one: pAppData here holds
// the pointer to it, while the real layer may keep something else in its own pAppData.
sqlite3_vfs* RealVfs(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  StoreFile& store = *reinterpret_cast<StoreFile*>(file);
  // The real file starts right after the StoreFile. Where pointers take 8 bytes, StoreFile takes
  // 24 with its padding, so the real file begins at byte 24 of the allocation.
  store.real = reinterpret_cast<sqlite3_file*>(&store + 1);
  store.locksLost = false;
  store.base.pMethods = nullptr;
  // Cleared first, so that a failed xOpen that sets no methods is seen below as having none.
  store.real->pMethods = nullptr;
  const int opened = RealVfs(vfs)->xOpen(RealVfs(vfs), name, store.real, flags, outFlags);
  // SQLite closes a file whose methods are set, also after a failed open.
  if (const sqlite3_io_methods* real = store.real->pMethods; real != nullptr) {
    // Held within 1 to 3, the versions that kMethods covers: a real file of version 4 would get
    // the table for 3, at index 2.
    const int version = real->iVersion < 1 ? 1 : real->iVersion > 3 ? 3 : real->iVersion;
    store.base.pMethods = &kMethods[version - 1];
  }
  return opened;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncFolder) {
  return RealVfs(vfs)->xDelete(RealVfs(vfs), name, syncFolder);
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
  return RealVfs(vfs)->xAccess(RealVfs(vfs), name, flags, result);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return RealVfs(vfs)->xFullPathname(RealVfs(vfs), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) {
  return RealVfs(vfs)->xDlOpen(RealVfs(vfs), name);
}
void DlError(sqlite3_vfs* vfs, int size, char* message) {
  RealVfs(vfs)->xDlError(RealVfs(vfs), size, message);
}
void (*DlSym(sqlite3_vfs* vfs, void* library, const char* symbol))(void) {
  return RealVfs(vfs)->xDlSym(RealVfs(vfs), library, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* library) { RealVfs(vfs)->xDlClose(RealVfs(vfs), library); }
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
  return RealVfs(vfs)->xRandomness(RealVfs(vfs), size, out);
}
int Sleep(sqlite3_vfs* vfs, int microseconds) {
  return RealVfs(vfs)->xSleep(RealVfs(vfs), microseconds);
}
int CurrentTime(sqlite3_vfs* vfs, double* now) {
  return RealVfs(vfs)->xCurrentTime(RealVfs(vfs), now);
}
int GetLastError(sqlite3_vfs* vfs, int size, char* message) {
  return RealVfs(vfs)->xGetLastError(RealVfs(vfs), size, message);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now) {
  return RealVfs(vfs)->xCurrentTimeInt64(RealVfs(vfs), now);
}
int SetSystemCall(sqlite3_vfs* vfs, const char* name, sqlite3_syscall_ptr call) {
  return RealVfs(vfs)->xSetSystemCall(RealVfs(vfs), name, call);
}
sqlite3_syscall_ptr GetSystemCall(sqlite3_vfs* vfs, const char* name) {
  return RealVfs(vfs)->xGetSystemCall(RealVfs(vfs), name);
}
const char* NextSystemCall(sqlite3_vfs* vfs, const char* name) {
  return RealVfs(vfs)->xNextSystemCall(RealVfs(vfs), name);
}

// The layer and its name, made once and kept for the process's life: a
// module that carries this code and is unloaded leaves them registered, and
// SQLite's list of layers, which only reads their names and links, stays
// sound. The name holds the layer's address, so that two modules that each
// carry this code each find their own.
struct StoreVfs {
  sqlite3_vfs vfs;
  // Room for the 15 characters of the prefix, the address (18 characters with its 0x on a 64-bit
  // system) and the closing zero.
  char name[48];
};

// Builds on whatever layer is SQLite's default at the time of the call. Gives nullptr when there
// is none, when memory is short or when SQLite refuses the new layer.
const char* Register() noexcept {
  sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
  if (real == nullptr || real->iVersion < 1) return nullptr;
  auto* made = new (std::nothrow) StoreVfs{};
  if (made == nullptr) return nullptr;
  std::snprintf(made->name, sizeof made->name, "kelvaron-store-%p", static_cast<void*>(made));
  sqlite3_vfs& vfs = made->vfs;
  // Never above the real layer's version: all the methods are filled in below, and this number
  // keeps SQLite from calling those that the real layer may not have.
  vfs.iVersion = real->iVersion > 3 ? 3 : real->iVersion;
  // SQLite allocates this many bytes for each file, and Open relies on it for the room behind the
  // StoreFile.
  vfs.szOsFile = static_cast<int>(sizeof(StoreFile)) + real->szOsFile;
  vfs.mxPathname = real->mxPathname;
  vfs.zName = made->name;
  vfs.pAppData = real;
  vfs.xOpen = Open;
  vfs.xDelete = Delete;
  vfs.xAccess = Access;
  vfs.xFullPathname = FullPathname;
  vfs.xDlOpen = DlOpen;
  vfs.xDlError = DlError;
  vfs.xDlSym = DlSym;
  vfs.xDlClose = DlClose;
  vfs.xRandomness = Randomness;
  vfs.xSleep = Sleep;
  vfs.xCurrentTime = CurrentTime;
  vfs.xGetLastError = GetLastError;
  vfs.xCurrentTimeInt64 = CurrentTimeInt64;
  vfs.xSetSystemCall = SetSystemCall;
  vfs.xGetSystemCall = GetSystemCall;
  vfs.xNextSystemCall = NextSystemCall;
  // The 0 leaves the default layer as it is, so only connections that ask for this one by name use
  // it. After success the struct must not be freed, since SQLite keeps the pointer.
  if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK) {
    delete made;
    return nullptr;
  }
  return made->name;
}

}  // namespace

// The static is set by the first call, and other threads wait for it meanwhile. A nullptr is kept
// as well, so a failed registration is not tried again.
const char* StoreVfsName() noexcept {
  static const char* const name = Register();
  return name;
}

}  // namespace kelvaron::platform::posix::registry
