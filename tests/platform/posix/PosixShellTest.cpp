#include "platform/posix/PosixShell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "environment/Calculator.h"
#include "environment/EnvironmentDoubles.h"
#include "environment/Scaffolding.h"
#include "forms/Transcript.h"
#include "tablestore/Session.h"
#include "tablestore/SqliteDatabase.h"

namespace scholing {
namespace {

namespace fs = std::filesystem;
using test::TemporaryFolder;

class PosixShellTest : public ::testing::Test {
protected:
    // A copy of the stand-in program under this name in the temporary folder.
    std::string Place(const std::string& name)
    {
        const fs::path target = folder_.Path() / name;
        // A name may hold a folder, as in "met spatie/calc", and copy_file doesn't create one. It
        // also fails on an existing target, so a test can place each name once.
        fs::create_directories(target.parent_path());
        fs::copy_file(test::StartedProgramPath(shell_), target);
        return target.string();
    }

    PosixShell shell_;
    TemporaryFolder folder_{"shell"};
};

TEST_F(PosixShellTest, StartsAProgramByItsFullPath)
{
    // The space in the second path would break a start that passes the path through a shell
    // unquoted.
    for (const char* name : {"calc", "met spatie/calc"}) {
        const std::string program = Place(name);
        EXPECT_TRUE(shell_.StartProgram(program)) << program;
        EXPECT_TRUE(test::AppearsWithin(program + ".started")) << program;
    }
}

TEST_F(PosixShellTest, NothingStartsWithoutAnExecutableAtThatPath)
{
    // A valid script that lacks only the execute permission. If it were run all the same, through
    // sh for instance, it would leave plain.started, which the last check looks for.
    test::WriteTextFile(folder_.File("plain"), "#!/bin/sh\ntouch \"$0.started\"\n");
    const test::ScopedCurrentDirectory current(folder_.Path());
    // Besides the missing and the plain file: a folder, a bare name that a search of PATH would
    // find, a bare name that exists in the current directory, and no name.
    for (const std::string& path : {folder_.File("missing"), folder_.File("plain"), folder_.Text(), std::string("true"),
                                    std::string("plain"), std::string()}) {
        EXPECT_FALSE(shell_.StartProgram(path)) << '"' << path << '"';
    }
    EXPECT_FALSE(fs::exists(folder_.File("plain.started")));
}

TEST_F(PosixShellTest, AStartedProgramInheritsNoFileTheLibraryKeepsOpen)
{
    // What a call keeps open while a calculator or the help starts: its transcript and the
    // household's database.
    const std::string transcript = folder_.File("transcript.txt");
    // Both objects live until the end of the test, so their files are still open at the moment the
    // program starts.
    const Transcript open(transcript);
    const SqliteDatabase database(SqliteDatabase::FileIn(folder_.Text()), true, {}, Session::DefaultBusyTimeout);
    // The program lists where its descriptors lead, then moves the list into place whole.
    const std::string program = folder_.File("lister");
    // $$ is the process id of the script's own shell, so the list shows what that shell inherited
    // and not what each readlink has open.
    test::WriteTextFile(program, "#!/bin/sh\nfor fd in /proc/$$/fd/*; do readlink \"$fd\"; done >\"$0.tmp\"\n"
                                 "mv \"$0.tmp\" \"$0.fds\"\n");
    fs::permissions(program, fs::perms::owner_all);
    ASSERT_TRUE(shell_.StartProgram(program));
    ASSERT_TRUE(test::AppearsWithin(program + ".fds"));
    const std::vector<std::string> inherited = ReadLines(program + ".fds");
    // Finding a descriptor that must be there proves the list was really made. With an empty list
    // the checks below would pass without showing anything.
    EXPECT_NE(std::find(inherited.begin(), inherited.end(), "/dev/null"), inherited.end()) << "its standard input";
    for (const std::string& file : {transcript, folder_.File(SqliteDatabase::FileName)}) {
        ASSERT_TRUE(fs::exists(file));
        // The links under /proc show resolved paths. Compared unresolved, a temporary folder
        // behind a symbolic link would never match, and an inherited file would go unnoticed.
        EXPECT_EQ(std::find(inherited.begin(), inherited.end(), fs::canonical(file).string()), inherited.end()) << file;
    }
}

TEST(DesktopCalculatorTest, TheFirstInstalledDesktopCalculatorIsTheOnlyOneStarted)
{
    using Calls = std::vector<std::string>;
    // With nothing startable every attempt is refused, so the log shows the whole list in its
    // order of preference.
    test::RecordingShell none;
    StartDesktopCalculator(none);
    EXPECT_EQ(none.calls, (Calls{"start /usr/bin/gnome-calculator", "start /usr/bin/kcalc", "start /usr/bin/mate-calc",
                                 "start /usr/bin/galculator", "start /usr/bin/qalculate-gtk", "start /usr/bin/xcalc"}));

    test::RecordingShell some;
    // The second candidate starts, which ends the search: xcalc could start too but isn't tried.
    some.startable = {"/usr/bin/kcalc", "/usr/bin/xcalc"};
    StartDesktopCalculator(some);
    EXPECT_EQ(some.calls, (Calls{"start /usr/bin/gnome-calculator", "start /usr/bin/kcalc"}));

    test::RecordingShell euro;
    StartCurrentDirectoryCalculator(euro);
    // This shell refuses the start as well, yet no desktop calculator is tried in its place.
    EXPECT_EQ(euro.calls, (Calls{"start CWD/Calculator"}));
}

TEST_F(PosixShellTest, EuroCalcStartsTheCurrentDirectorysCalculator)
{
    test::RecordingMessages messages;
    {
        const test::ScopedCurrentDirectory current(folder_.Path());
        // The folder has no Calculator yet, and the failed start stays silent: no message is
        // shown.
        StartCalculator("EuroCalc", shell_, messages);
    }
    EXPECT_TRUE(messages.shown.empty());

    const std::string program = Place("Calculator");
    {
        const test::ScopedCurrentDirectory current(folder_.Path());
        StartCalculator("EuroCalc", shell_, messages);
    }
    EXPECT_TRUE(test::AppearsWithin(program + ".started"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PosixShellTest, FoldersOfTheProcess)
{
    EXPECT_TRUE(fs::exists(fs::path(shell_.ExecutableFolder()) / "platform_posix_tests"));
    {
        const test::ScopedCurrentDirectory current(folder_.Path());
        // The system reports the current directory with symbolic links resolved, so the expected
        // path is resolved too.
        EXPECT_EQ(fs::path(shell_.CurrentDirectory()), fs::canonical(folder_.Path()));
    }
    // Neither has a counterpart on this platform, and the answers are an empty folder and false
    // instead of an error.
    EXPECT_EQ(shell_.WindowsFolder(), "");
    EXPECT_FALSE(shell_.MakeTopmost("SciCalc"));
}

}  // namespace
}  // namespace scholing
