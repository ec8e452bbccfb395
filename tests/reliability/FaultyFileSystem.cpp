#include "reliability/FaultyFileSystem.h"

#include <sqlite3.h>

namespace scholing {
namespace {

// The calls left before the one that fails; negative: no fault.
struct Faults {
    FileCall call = FileCall::Read;
    long left = -1;
    bool persisting = false;
    bool injected = false;

    bool Fails(FileCall c)
    {
        if (c != call) return false;
        if (injected && persisting) return true;
        if (left < 0) return false;
        if (left-- > 0) return false;
        injected = true;
        return true;
    }
} faults;

struct FaultyFile {
    sqlite3_file base;      // our methods
    sqlite3_file* real;     // the default file system's file, right behind this struct
};

sqlite3_vfs* realVfs = nullptr;

sqlite3_file* Real(sqlite3_file* file)
{
    return reinterpret_cast<FaultyFile*>(file)->real;
}

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset)
{
    if (faults.Fails(FileCall::Read)) return SQLITE_IOERR_READ;
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
{
    if (faults.Fails(FileCall::Write)) return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags)
{
    if (faults.Fails(FileCall::Sync)) return SQLITE_IOERR_FSYNC;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level)
{
    if (faults.Fails(FileCall::Lock)) return SQLITE_BUSY;
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

const sqlite3_io_methods methods = {
    1, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl, SectorSize,
    DeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
    faulty->base.pMethods = nullptr;
    const int code = realVfs->xOpen(realVfs, name, faulty->real, flags, outFlags);
    if (faulty->real->pMethods) faulty->base.pMethods = &methods;
    return code;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) { return realVfs->xDelete(realVfs, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return realVfs->xAccess(realVfs, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return realVfs->xFullPathname(realVfs, name, size, out);
}
int Randomness(sqlite3_vfs*, int size, char* out) { return realVfs->xRandomness(realVfs, size, out); }
int SleepFor(sqlite3_vfs*, int microseconds) { return realVfs->xSleep(realVfs, microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return realVfs->xCurrentTime(realVfs, out); }
int LastError(sqlite3_vfs*, int size, char* out) { return realVfs->xGetLastError(realVfs, size, out); }

}  // namespace

void RegisterFaultyFileSystem()
{
    static sqlite3_vfs vfs;
    if (realVfs) return;
    sqlite3_initialize();
    realVfs = sqlite3_vfs_find(nullptr);
    vfs.iVersion = 1;
    vfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + realVfs->szOsFile;
    vfs.mxPathname = realVfs->mxPathname;
    vfs.zName = "faulty";
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xRandomness = Randomness;
    vfs.xSleep = SleepFor;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = LastError;
    sqlite3_vfs_register(&vfs, 1);
}

void ArmFault(FileCall call, long left, bool persisting)
{
    faults = Faults{call, left, persisting, false};
}

void DisarmFault()
{
    faults.left = -1;
    faults.persisting = false;
}

bool FaultInjected()
{
    return faults.injected;
}

}  // namespace scholing
