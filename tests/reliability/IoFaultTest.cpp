// A SQLite file system that fails the Nth read, write, sync or lock of the household file and
// its journal, a write failing as a full disk does, for every N over one whole call through
// the data module: the tables opened, a line posted, the totals re-aggregated, the results
// written back. Each failure is reported in a message; the line stays pending when its post
// fails; a retry once the fault is gone succeeds; and the file passes its integrity check.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>
#include <string>

#include "DataModule/HouseholdDatabase.h"
#include "DataModule/Recorders.h"
#include "DataModule/TDataModule1.h"
#include "RawConnection.h"
#include "base/Errors.h"
#include "calculation/CategoryTotals.h"
#include "calculation/ResultWriteBack.h"
#include "reliability/Figures.h"

namespace scholing {
namespace {

constexpr int TaxpayerId = 1;

enum class Call { Read, Write, Sync, Lock };

// The calls left before the one that fails; negative: no fault.
struct Faults {
    Call call = Call::Read;
    long left = -1;
    bool injected = false;

    bool Fails(Call c)
    {
        if (c != call || left < 0) return false;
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
    if (faults.Fails(Call::Read)) return SQLITE_IOERR_READ;
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
{
    if (faults.Fails(Call::Write)) return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags)
{
    if (faults.Fails(Call::Sync)) return SQLITE_IOERR_FSYNC;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level)
{
    if (faults.Fails(Call::Lock)) return SQLITE_BUSY;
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

// Registered as the default, so that the store's connections open through it.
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

struct RunResult {
    bool held = true;
    std::string why;
    void Fail(const std::string& what)
    {
        if (held) why = what;
        held = false;
    }
};

// The steps of the call; each that fails is reported and tried again without the fault.
void Steps(TDataModule1& dm, const CallValues& values, RecordingMessages& messages, RunResult& result)
{
    const auto reported = [&](std::size_t before) {
        if (messages.shown.size() == before) result.Fail("a failure without a message");
        for (std::size_t i = before; i < messages.shown.size(); ++i)
            if (messages.shown[i].text.empty()) result.Fail("an empty message");
    };
    std::size_t before = messages.shown.size();
    dm.OpenAndLinkTables(values);
    if (!dm.TablesLinked()) {
        reported(before);
        faults.left = -1;
        dm.OpenAndLinkTables(values);
        if (!dm.TablesLinked()) result.Fail("the tables did not open again");
    }
    if (dm.TablesLinked()) {
        Table& lines = dm.Tbl_Pga_Scholing;
        lines.Append();
        lines.FieldByName("CAT").SetString("4");
        lines.FieldByName("OMSCHRIJVING").SetString("Avondstudie");
        lines.FieldByName("BEDRAG").SetInteger(1500);
        try {
            lines.Post();
        } catch (const DatabaseError& error) {
            if (std::strlen(error.what()) == 0) result.Fail("a refused post without a message");
            faults.left = -1;
            // Refused before its write the line waits in the buffer; after it, it is stored.
            if (lines.State() == DataSetState::Insert) {
                if (lines.FieldByName("BEDRAG").AsInteger() != 1500) result.Fail("the typed amount was dropped");
                lines.Post();
            }
        }
        // What a step raises goes to the window's error handler, which shows it.
        const auto raised = [&](auto step) {
            try {
                step();
                return false;
            } catch (const DatabaseError& error) {
                if (std::strlen(error.what()) == 0) result.Fail("an error without a message");
                return true;
            }
        };
        const auto reaggregate = [&] { CategoryTotals(dm, values, messages, [](int, int) {}).Reaggregate(); };
        before = messages.shown.size();
        const bool threw = raised(reaggregate);
        if (threw || !dm.TotalsUpToDate()) {
            if (!threw) reported(before);
            dm.SetTotalsUpToDate(false);
            faults.left = -1;
            reaggregate();
        }
        const auto writeBack = [&] { ResultWriteBack(dm, messages).WriteBackAndClose(); };
        before = messages.shown.size();
        const bool threwOnClosing = raised(writeBack);
        if (threwOnClosing || dm.Tbl_Pga_Scholing.Active()) {
            if (!threwOnClosing) reported(before);
            faults.left = -1;
            writeBack();
        }
    }
}

// One whole call with the fault armed, then what the file holds.
RunResult WholeCall(Call call, long n)
{
    RunResult result;
    HouseholdDatabase household;
    household.AddTaxpayer(TaxpayerId, "J");
    household.AddTotals(TaxpayerId);
    household.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) "
                   "VALUES (1, 40, '1', 'N')");
    RecordingMessages messages;
    Session session;
    TDataModule1 dm{messages, session};
    const CallValues values{1, TaxpayerId};
    faults = Faults{call, n, false};

    try {
        Steps(dm, values, messages, result);
    } catch (const std::exception& error) {
        result.Fail(std::string("raised: ") + error.what());
    }
    faults.left = -1;
    dm.CloseTables();
    const RawConnection raw(household.Directory() + "/database.sqlite3");
    if (raw.Column("PRAGMA integrity_check") != std::vector<std::string>{"ok"}) result.Fail("the integrity check failed");
    if (raw.Column("SELECT COUNT(*) FROM \"Pga_Scholings.db\"") != std::vector<std::string>{"1"}) result.Fail("the line");
    if (raw.Column("SELECT SCHOOL_CAT4 FROM \"Tot_Pga.db\"") != std::vector<std::string>{"1500.0"}) result.Fail("the total");
    if (raw.Column("SELECT PGA_SCHOLING FROM \"B_Totalen.DB\"") != std::vector<std::string>{"600.0"}) result.Fail("a share");
    return result;
}

TEST(IoFaultTest, EveryFailingReadWriteSyncOrLockIsReportedLosesNothingAndLeavesAGoodFile)
{
    RegisterFaultyFileSystem();
    long tried = 0;
    long held = 0;
    const struct {
        Call call;
        const char* name;
    } calls[] = {{Call::Read, "read"}, {Call::Write, "write (a full disk)"}, {Call::Sync, "sync"}, {Call::Lock, "lock"}};
    for (const auto& c : calls) {
        for (long n = 0;; ++n) {
            const RunResult result = WholeCall(c.call, n);
            if (!faults.injected) break;
            ++tried;
            if (result.held) {
                ++held;
            } else {
                ADD_FAILURE() << "the " << c.name << " call number " << n + 1 << " failing: " << result.why;
            }
        }
    }
    AddFigure("whole calls with the Nth read, write (full disk), sync or lock failing, for every N: reported, nothing "
              "lost, a retry succeeding, the file intact",
              tried, held);
}

}  // namespace
}  // namespace scholing
