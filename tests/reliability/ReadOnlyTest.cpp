// A household file, or its folder, that the user may read but not write: the post is refused
// with a message naming the file, the line stays pending, and nothing is written. The child
// that posts runs as the unprivileged user "nobody" when the tests run as root, who may write
// anything.

#include <gtest/gtest.h>

#ifndef _WIN32

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "DataModule/HouseholdDatabase.h"
#include "DataModule/Recorders.h"
#include "DataModule/TDataModule1.h"
#include "TestFiles.h"
#include "base/Errors.h"
#include "reliability/Figures.h"
#include "reliability/ReportingChild.h"

namespace scholing {
namespace {

namespace fs = std::filesystem;

constexpr int TaxpayerId = 1;
constexpr uid_t Nobody = 65534;

// Exit 0: the post was refused and the line kept; the message goes to report.
[[noreturn]] void PostAsAnUnprivilegedUser(int report)
{
    // The group goes first: once setuid has given up root, setgid to another group would be
    // refused. A process that is not root skips both calls and posts as the user it already is.
    if (geteuid() == 0 && (setgid(Nobody) != 0 || setuid(Nobody) != 0)) _exit(10);
    RecordingMessages messages;
    Session session;
    session.SetAliasFile(HouseholdDatabase::AliasFile());
    TDataModule1 dm{messages, session};
    dm.OpenAndLinkTables(CallValues{1, TaxpayerId});
    if (!dm.TablesLinked()) _exit(11);
    Table& lines = dm.Tbl_Pga_Scholing;
    lines.Append();
    lines.FieldByName("CAT").SetString("1");
    lines.FieldByName("OMSCHRIJVING").SetString("Boeken");
    lines.FieldByName("BEDRAG").SetInteger(120);
    try {
        // A post that succeeds falls through to exit 12, so only a thrown DatabaseError leads on
        // to the report.
        lines.Post();
        _exit(12);
    } catch (const DatabaseError& error) {
        const std::string text = error.what();
        if (write(report, text.data(), text.size()) < 0) _exit(13);
    }
    // The row must still be in Insert with its 120, which shows that the refused post neither
    // dropped the line nor cleared its fields.
    _exit(lines.State() == DataSetState::Insert && lines.FieldByName("BEDRAG").AsInteger() == 120 ? 0 : 14);
}

TEST(ReadOnlyTest, AFileOrFolderThatMayNotBeWrittenRefusesThePostWithAMessageAndKeepsTheLine)
{
    // The second case leaves the file itself writable: SQLite still has to create its rollback
    // journal beside the database, which a folder without write permission prevents. The folder
    // keeps its execute bits, without which the file could not even be reached.
    const struct {
        const char* what;
        fs::perms file;
        fs::perms folder;
    } cases[] = {
        {"a read-only file", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, fs::perms::all},
        {"a read-only folder", fs::perms::all, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec},
    };
    long held = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HouseholdDatabase household;
        household.AddTaxpayer(TaxpayerId, "J");
        household.AddTotals(TaxpayerId);
        household.AddLine(TaxpayerId, "4", 300, "1");
        const fs::path folder = household.Directory();
        const fs::path file = folder / "database.sqlite3";
        // Taken before the permissions change, as the bytes that the file must still hold after
        // the child has ended.
        const std::string before = ReadFile(file);
        fs::permissions(file, c.file);
        fs::permissions(folder, c.folder);

        const ReportingChild child = ForkReporting(PostAsAnUnprivilegedUser);
        ASSERT_GE(child.pid, 0);
        std::string message;
        char buffer[1024];
        // Reads until the child's exit closes the last write end, ForkReporting having closed the
        // parent's copy. Draining the pipe before waitpid means that a long message cannot leave
        // the child blocked on a full pipe while the parent waits for it.
        for (ssize_t n; (n = read(child.reports, buffer, sizeof buffer)) > 0;)
            message.append(buffer, static_cast<std::size_t>(n));
        close(child.reports);
        int status = 0;
        waitpid(child.pid, &status, 0);
        // Removing entries from a folder needs write permission on it, so this is given back
        // before household leaves scope.
        fs::permissions(folder, fs::perms::all);

        const bool refused = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // The raw wait status is printed, not the exit code: on Linux, exit 12 shows as 3072,
        // which is 12 * 256.
        EXPECT_TRUE(refused) << "the child's status " << status;
        const bool named = message.find(file.string()) != std::string::npos;
        EXPECT_TRUE(named) << message;
        const bool unchanged = ReadFile(file) == before && !HotJournalBeside(file);
        EXPECT_TRUE(unchanged);
        if (refused && named && unchanged) ++held;
    }
    AddFigure("posts to a read-only file and to a read-only folder, as an unprivileged user: refused naming the file, "
              "the line kept, nothing written",
              2, held);
}

}  // namespace
}  // namespace scholing

#endif
