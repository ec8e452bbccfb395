// A second process holds the household file's write lock while the data module posts a line:
// briefly, and the post waits and succeeds; longer than the busy timeout, and the post is
// refused with a message naming the file, the line stays pending, and a retry once the lock
// is gone succeeds.

#include <gtest/gtest.h>

#ifndef _WIN32

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "DataModule/HouseholdDatabase.h"
#include "DataModule/Recorders.h"
#include "DataModule/TDataModule1.h"
#include "RawConnection.h"
#include "base/Errors.h"
#include "reliability/Figures.h"
#include "reliability/ReportingChild.h"
#include "tablestore/Database.h"

namespace scholing {
namespace {

constexpr int TaxpayerId = 1;
// Both holding times derive from this: a quarter of it, 25 milliseconds, ends within the timeout,
// and six times it, 600, lasts well past it.
constexpr int BusyTimeoutMilliseconds = 100;

// A child holding the write lock for the given time; returns once the lock is taken.
pid_t HoldWriteLock(const std::string& file, int milliseconds)
{
    const ReportingChild child = ForkReporting([&](int reportEnd) {
        RawConnection other(file);
        // IMMEDIATE takes the write lock at once; a plain BEGIN would put it off until the first
        // write.
        other.Exec("BEGIN IMMEDIATE");
        // Sets the column to itself, so the transaction writes without changing the household's
        // data.
        other.Exec("UPDATE \"Belplichtige.db\" SET P_NAAM = P_NAAM");
        // Sent only with the lock in hand, so the parent cannot post too early.
        if (write(reportEnd, "L", 1) != 1) _exit(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        other.Exec("COMMIT");
    });
    if (child.pid < 0) return -1;
    char locked = 0;
    // A child that ends before it has the lock closes its end without a byte; read then returns 0
    // and the caller gets -1.
    if (read(child.reports, &locked, 1) != 1) locked = 0;
    close(child.reports);
    return locked == 'L' ? child.pid : -1;
}

// Waits for the child and tells whether it exited with status 0; a child ended by a signal gives
// false.
bool Ended(pid_t child)
{
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(LockTest, ALockHeldBrieflyIsWaitedForAndOneHeldLongerIsReportedWithTheLineKept)
{
    const long runs = CountFromEnvironment("SCHOLING_LOCK_RUNS", 20);
    long briefHeld = 0;
    long longHeld = 0;
    for (long run = 0; run < runs; ++run) {
        for (const bool longer : {false, true}) {
            SCOPED_TRACE(std::string(longer ? "longer" : "briefly") + ", run " + std::to_string(run));
            HouseholdDatabase household;
            household.AddTaxpayer(TaxpayerId, "J");
            household.AddTotals(TaxpayerId);
            const std::string file = household.Directory() + "/database.sqlite3";
            RecordingMessages messages;
            Session session;
            session.SetAliasFile(HouseholdDatabase::AliasFile());
            session.SetBusyTimeout(BusyTimeoutMilliseconds);
            TDataModule1 dm{messages, session};
            dm.OpenAndLinkTables(CallValues{1, TaxpayerId});
            Table& lines = dm.Tbl_Pga_Scholing;
            lines.Append();
            lines.FieldByName("CAT").SetString("1");
            lines.FieldByName("BEDRAG").SetInteger(120);

            // The tables are open and the line is filled in by now, so the post is what meets the
            // lock.
            const pid_t child = HoldWriteLock(file, longer ? 6 * BusyTimeoutMilliseconds : BusyTimeoutMilliseconds / 4);
            ASSERT_GT(child, 0);
            bool held = false;
            if (!longer) {
                // Not caught here: a refusal within the timeout is an error that fails the test.
                lines.Post();
                held = lines.State() == DataSetState::Browse;
                EXPECT_TRUE(Ended(child));
            } else {
                std::string message;
                try {
                    lines.Post();
                } catch (const DatabaseError& error) {
                    message = error.what();
                }
                // If the post did not throw, message is still empty and this is false, so a post
                // that went through despite the lock fails too.
                const bool named = message.find(file) != std::string::npos;
                EXPECT_TRUE(named) << message;
                // Still in Insert with its amount, the line can be posted again without typing it
                // anew.
                const bool kept = lines.State() == DataSetState::Insert && lines.FieldByName("BEDRAG").AsInteger() == 120;
                EXPECT_TRUE(kept);
                // Has to come before the retry: the child's end means that the lock is gone, so
                // the second post does not depend on timing.
                EXPECT_TRUE(Ended(child));
                lines.Post();
                held = named && kept && lines.State() == DataSetState::Browse;
            }
            // Looks in the file itself, as the Browse state alone does not show which amount was
            // stored.
            held = held && household.Number("SELECT BEDRAG FROM \"Pga_Scholings.db\"") == 120.0;
            EXPECT_TRUE(held);
            dm.CloseTables();
            (longer ? longHeld : briefHeld) += held ? 1 : 0;
        }
    }
    // Each figure is out of runs, since every run goes through both cases once.
    AddFigure("posts while another process holds the write lock briefly: stored", runs, briefHeld);
    AddFigure("posts while another process holds the write lock past the busy timeout: refused naming the file, the "
              "line kept, stored on the retry",
              runs, longHeld);
}

}  // namespace
}  // namespace scholing

#endif
