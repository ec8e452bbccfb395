/*
 * Stands between SQLite and the default file system and turns a chosen call into an error code
 * instead of passing it down. The read, write, sync and lock methods ask one shared record whether
 * to fail; close and truncate only keep track of a file whose sync failed. A connection keeps the
 * file system it was opened with, so registration has to come before the store opens its file.
 */
#include "reliability/FaultyFileSystem.h"

#include "reliability/FileSystemShim.h"

namespace scholing {
namespace {

// The calls left before the one that fails; negative: no fault.
struct Faults {
    FileCall call = FileCall::Read;
    long left = -1;
    bool persisting = false;
    bool injected = false;
    const sqlite3_file* struck = nullptr;  // whose sync failed, while nothing else was done to it since
    bool struckBeforeClose = false;

    bool Fails(FileCall c)
    {
        if (c != call) return false;
        // Comes before the count, which is already -1 once the fault has struck.
        if (injected && persisting) return true;
        if (left < 0) return false;
        // With left = 2 two calls pass and leave 0; the third finds 0, fails and leaves -1, so a
        // single fault strikes once.
        if (left-- > 0) return false;
        injected = true;
        return true;
    }
} faults;

// A call on f after its sync failed: the file went on.
void WentOn(const sqlite3_file* f)
{
    if (faults.struck == f) faults.struck = nullptr;
}

int Close(sqlite3_file* f)
{
    // Must be read before WentOn, which clears struck.
    if (faults.struck == f) faults.struckBeforeClose = true;
    WentOn(f);
    return RealFile(f)->pMethods->xClose(RealFile(f));
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset)
{
    WentOn(f);
    if (faults.Fails(FileCall::Read)) return SQLITE_IOERR_READ;
    return RealFile(f)->pMethods->xRead(RealFile(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
{
    WentOn(f);
    if (faults.Fails(FileCall::Write)) return SQLITE_FULL;
    return RealFile(f)->pMethods->xWrite(RealFile(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size)
{
    WentOn(f);
    return RealFile(f)->pMethods->xTruncate(RealFile(f), size);
}
int Sync(sqlite3_file* f, int flags)
{
    WentOn(f);
    if (faults.Fails(FileCall::Sync)) {
        faults.struck = f;
        return SQLITE_IOERR_FSYNC;
    }
    return RealFile(f)->pMethods->xSync(RealFile(f), flags);
}
int Lock(sqlite3_file* f, int level)
{
    WentOn(f);
    if (faults.Fails(FileCall::Lock)) return SQLITE_BUSY;
    return RealFile(f)->pMethods->xLock(RealFile(f), level);
}

const sqlite3_io_methods methods = [] {
    sqlite3_io_methods faulty = PassingMethods();
    faulty.xClose = Close;
    faulty.xRead = Read;
    faulty.xWrite = Write;
    faulty.xTruncate = Truncate;
    faulty.xSync = Sync;
    faulty.xLock = Lock;
    return faulty;
}();

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    return OpenBelow(vfs, name, file, flags, outFlags, methods);
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir)
{
    return Below(vfs)->xDelete(Below(vfs), name, syncDir);
}

}  // namespace

void RegisterFaultyFileSystem()
{
    static sqlite3_vfs vfs;
    RegisterShim(vfs, "faulty", Open, Delete);
}

void ArmFault(FileCall call, long left, bool persisting)
{
    // Replaces the whole record, so injected, struck and struckBeforeClose start afresh too.
    faults = Faults{call, left, persisting, false};
}

void DisarmFault()
{
    // Leaves injected as it is, so a test can still ask FaultInjected after disarming.
    faults.left = -1;
    faults.persisting = false;
}

bool FaultInjected()
{
    return faults.injected;
}

bool FaultStruckBeforeClose()
{
    return faults.struckBeforeClose;
}

}  // namespace scholing
