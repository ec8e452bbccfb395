// A child process posts lines through the data module, re-aggregates after each and reports
// both, until it is killed with SIGKILL at a random moment. Afterwards the file passes its
// integrity check, every reported post is there, every row is whole, and the category total
// is the one before or the one after the last post.

#include <gtest/gtest.h>

#ifndef _WIN32

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "DataModule/HouseholdDatabase.h"
#include "DataModule/Recorders.h"
#include "DataModule/TDataModule1.h"
#include "RawConnection.h"
#include "calculation/CategoryTotals.h"
#include "reliability/Figures.h"
#include "reliability/ReportingChild.h"

namespace scholing {
namespace {

constexpr int TaxpayerId = 1;

// The child's whole life: it leaves the loop only by the kill or by _exit, and the test counts an
// exit of its own as a failed run.
[[noreturn]] void PostUntilKilled(int report)
{
    RecordingMessages messages;
    Session session;
    session.SetAliasFile(HouseholdDatabase::AliasFile());
    TDataModule1 dm{messages, session};
    const CallValues call{1, TaxpayerId};
    dm.OpenAndLinkTables(call);
    Table& lines = dm.Tbl_Pga_Scholing;
    for (int n = 1;; ++n) {
        lines.Append();
        lines.FieldByName("CAT").SetString("1");
        lines.FieldByName("OMSCHRIJVING").SetString("Regel " + std::to_string(n));
        // Line n has amount n, so the total after n lines is n(n+1)/2 and tells how many lines it
        // covers.
        lines.FieldByName("BEDRAG").SetInteger(n);
        lines.Post();
        lines.FlushBuffers();
        // Reported only after the post and the flush have returned, so a number the parent reads
        // must be in the file.
        const std::string posted = "P" + std::to_string(n) + "\n";
        if (write(report, posted.data(), posted.size()) < 0) _exit(2);
        CategoryTotals(dm, call, messages, [](int, int) {}).Reaggregate();
        // A message here means that something went wrong without a kill; leaving ends the run as a
        // failure instead of posting on.
        if (!messages.shown.empty()) _exit(3);
        const std::string totalled = "T" + std::to_string(n) + "\n";
        if (write(report, totalled.data(), totalled.size()) < 0) _exit(2);
    }
}

// The last line posted and the last one totalled, by number; 0 when the child was killed before
// reporting any.
struct Reports {
    int posted = 0;
    int totalled = 0;
};

// Reads on until read returns 0 or fails, then takes the reports apart; the numbers rise, so the
// last of each letter is the highest.
Reports ReadReports(int from)
{
    std::string all;
    char buffer[4096];
    for (ssize_t n; (n = read(from, buffer, sizeof buffer)) > 0;) all.append(buffer, static_cast<std::size_t>(n));
    Reports reports;
    std::size_t start = 0;
    // Counts only reports that end in a newline: "P1", "T1" and "P2" as whole lines followed by a
    // bare "T" give posted 2 and totalled 1.
    for (std::size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
        const int n = std::stoi(all.substr(start + 1, end - start - 1));
        (all[start] == 'P' ? reports.posted : reports.totalled) = n;
    }
    return reports;
}

// The first way the file falls short, or empty.
std::string Shortfall(const HouseholdDatabase& household, const Reports& reports)
{
    const RawConnection raw(household.Directory() + "/database.sqlite3");
    const auto integrity = raw.Column("PRAGMA integrity_check");
    if (integrity != std::vector<std::string>{"ok"}) return "integrity check: " + integrity.front();
    const auto rows = raw.Column("SELECT OMSCHRIJVING || '|' || CAT || '|' || CAST(BEDRAG AS INTEGER) || '|' || "
                                 "AANGEVER FROM \"Pga_Scholings.db\" ORDER BY NR");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string whole = "Regel " + std::to_string(i + 1) + "|1|" + std::to_string(i + 1) + "|1";
        if (rows[i] != whole) return "row " + std::to_string(i + 1) + " is " + rows[i];
    }
    const int stored = static_cast<int>(rows.size());
    if (stored < reports.posted) return "a reported post is missing: " + std::to_string(stored) + " rows";
    // One row more than reported is right: the kill can fall between the commit and its report.
    if (stored > reports.posted + 1) return std::to_string(stored) + " rows after " + std::to_string(reports.posted) + " posts";
    const auto total = household.Number("SELECT SCHOOL_CAT1 FROM \"Tot_Pga.db\" WHERE ID = 1");
    // The total may lag one line behind, but not behind a reported total. With 5 rows and 4
    // totalled, 10 or 15 will do; with 5 totalled only 15. Without a line totalled it must still
    // be null.
    for (int summed = std::max(stored - 1, reports.totalled); summed <= stored; ++summed) {
        const bool matches = summed == 0 ? !total.has_value() : total == summed * (summed + 1) / 2.0;
        if (matches) return {};
    }
    return "the total " + (total ? std::to_string(*total) : std::string("null")) + " after " + std::to_string(stored) +
           " rows";
}

TEST(KillTest, AKilledProcessLosesNoReportedPostAndLeavesNoTornRowOrTotal)
{
    const long runs = CountFromEnvironment("SCHOLING_KILL_RUNS", 300);
    // A fixed seed repeats the delays; where in the child's work a kill lands still varies with
    // the machine.
    std::mt19937 random(20081);
    long held = 0;
    for (long run = 0; run < runs; ++run) {
        HouseholdDatabase household;
        household.AddTaxpayer(TaxpayerId, "J");
        household.AddTotals(TaxpayerId);
        const ReportingChild child = ForkReporting(PostUntilKilled);
        // Stops the test before a negative pid can reach kill, which would signal a group or every
        // process it may.
        ASSERT_GE(child.pid, 0);
        // Up to 40 milliseconds; a short delay can hit the child before its first post, so an
        // empty table counts as a good outcome too.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random)));
        kill(child.pid, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so that it no longer writes to the file or holds its
        // locks when the file is examined.
        waitpid(child.pid, &status, 0);
        const Reports reports = ReadReports(child.reports);
        // Each run opens a descriptor of its own, and hundreds of runs would use them up.
        close(child.reports);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        const std::string shortfall = killed ? Shortfall(household, reports) : "the child ended by itself";
        if (shortfall.empty()) {
            ++held;
        } else {
            ADD_FAILURE() << "run " << run << " after " << reports.posted << " reported posts: " << shortfall;
        }
    }
    AddFigure("processes killed with SIGKILL while posting and re-aggregating: integrity, reported posts, whole rows "
              "and totals",
              runs, held);
}

}  // namespace
}  // namespace scholing

#endif
