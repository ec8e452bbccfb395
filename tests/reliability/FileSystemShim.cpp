/*
 * Forwards SQLite's calls to the file system that was the default before the shim was registered.
 * RegisterShim keeps that one in pAppData, where Below finds it for the calls on the file system.
 * OpenBelow puts a ShimFile in front of the real file, and the file methods reach the real one
 * through RealFile.
 */
#include "reliability/FileSystemShim.h"

namespace scholing {
namespace {

int Close(sqlite3_file* f) { return RealFile(f)->pMethods->xClose(RealFile(f)); }
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset)
{
    return RealFile(f)->pMethods->xRead(RealFile(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
{
    return RealFile(f)->pMethods->xWrite(RealFile(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return RealFile(f)->pMethods->xTruncate(RealFile(f), size); }
int Sync(sqlite3_file* f, int flags) { return RealFile(f)->pMethods->xSync(RealFile(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return RealFile(f)->pMethods->xFileSize(RealFile(f), size); }
int Lock(sqlite3_file* f, int level) { return RealFile(f)->pMethods->xLock(RealFile(f), level); }
int Unlock(sqlite3_file* f, int level) { return RealFile(f)->pMethods->xUnlock(RealFile(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out)
{
    return RealFile(f)->pMethods->xCheckReservedLock(RealFile(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) { return RealFile(f)->pMethods->xFileControl(RealFile(f), op, arg); }
int SectorSize(sqlite3_file* f) { return RealFile(f)->pMethods->xSectorSize(RealFile(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return RealFile(f)->pMethods->xDeviceCharacteristics(RealFile(f)); }

// Passes on Below(shim) and not shim, as the methods below expect their own structure as first
// argument.
int Access(sqlite3_vfs* shim, const char* name, int flags, int* out)
{
    return Below(shim)->xAccess(Below(shim), name, flags, out);
}
int FullPathname(sqlite3_vfs* shim, const char* name, int size, char* out)
{
    return Below(shim)->xFullPathname(Below(shim), name, size, out);
}
int Randomness(sqlite3_vfs* shim, int size, char* out) { return Below(shim)->xRandomness(Below(shim), size, out); }
int SleepFor(sqlite3_vfs* shim, int microseconds) { return Below(shim)->xSleep(Below(shim), microseconds); }
int CurrentTime(sqlite3_vfs* shim, double* out) { return Below(shim)->xCurrentTime(Below(shim), out); }
int LastError(sqlite3_vfs* shim, int size, char* out) { return Below(shim)->xGetLastError(Below(shim), size, out); }

}  // namespace

sqlite3_io_methods PassingMethods()
{
    sqlite3_io_methods methods{};
    // Version 1 tells SQLite that the shared-memory and memory-mapping methods are absent, so it
    // does not call the pointers left null here.
    methods.iVersion = 1;
    methods.xClose = Close;
    methods.xRead = Read;
    methods.xWrite = Write;
    methods.xTruncate = Truncate;
    methods.xSync = Sync;
    methods.xFileSize = FileSize;
    methods.xLock = Lock;
    methods.xUnlock = Unlock;
    methods.xCheckReservedLock = CheckReservedLock;
    methods.xFileControl = FileControl;
    methods.xSectorSize = SectorSize;
    methods.xDeviceCharacteristics = DeviceCharacteristics;
    return methods;
}

int OpenBelow(sqlite3_vfs* shim, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags,
              const sqlite3_io_methods& methods)
{
    auto* own = reinterpret_cast<ShimFile*>(file);
    // SQLite allocates szOsFile bytes for a file; the real file takes those right after the
    // ShimFile.
    own->real = reinterpret_cast<sqlite3_file*>(own + 1);
    // SQLite closes a file whose pMethods is set even when its open failed, so it stays null until
    // there is a real file to close.
    own->base.pMethods = nullptr;
    const int code = Below(shim)->xOpen(Below(shim), name, own->real, flags, outFlags);
    // Depends on the real file's methods and not on code: a failed open that still set them needs
    // its close passed on. Only the address is kept, so methods must outlive the file.
    if (own->real->pMethods) own->base.pMethods = &methods;
    return code;
}

sqlite3_vfs* Below(sqlite3_vfs* shim)
{
    return static_cast<sqlite3_vfs*>(shim->pAppData);
}

void RegisterShim(sqlite3_vfs& shim, const char* name, decltype(sqlite3_vfs::xOpen) open,
                  decltype(sqlite3_vfs::xDelete) remove)
{
    // A second registration would find the shim itself as the default and put it below itself, so
    // that its calls would never end. The test needs pAppData to be null at first, as it is in a
    // static sqlite3_vfs.
    if (shim.pAppData) return;
    sqlite3_initialize();
    sqlite3_vfs* below = sqlite3_vfs_find(nullptr);
    shim.iVersion = 1;
    // Room for both files in one block: with a ShimFile of 16 bytes and 100 below, SQLite
    // allocates 116.
    shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + below->szOsFile;
    shim.mxPathname = below->mxPathname;
    shim.zName = name;
    shim.pAppData = below;
    shim.xOpen = open;
    shim.xDelete = remove;
    shim.xAccess = Access;
    shim.xFullPathname = FullPathname;
    shim.xRandomness = Randomness;
    shim.xSleep = SleepFor;
    shim.xCurrentTime = CurrentTime;
    shim.xGetLastError = LastError;
    // The 1 makes it the default. SQLite keeps the pointer, so shim and name must live as long as
    // it is registered.
    sqlite3_vfs_register(&shim, 1);
}

}  // namespace scholing
