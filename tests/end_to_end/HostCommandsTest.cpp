// scholing-host's own commands, around a call: the sample household and the printed result.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "end_to_end/HostSession.h"

namespace scholing::test {
namespace {

namespace fs = std::filesystem;

// Reads in binary, so a comparison of two results covers the database byte for byte, without line
// end conversion.
std::string FileText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HostCommandsTest, InitCreatesTheHouseholdAndRegistersTheAlias)
{
    HostSession session;
    const HostRun run = session.Init();
    ASSERT_EQ(run.exitCode, 0);
    // The expected texts hold an absolute path without dots or doubled separators, so the folder
    // is brought to that form before comparing.
    const std::string data = fs::absolute(session.DataDirectory()).lexically_normal().string();
    ASSERT_FALSE(run.output.empty());
    // A prefix test: rfind from position 0 can match only at the start. The " (" after the path
    // makes sure the path ends there.
    EXPECT_EQ(run.output[0].rfind("ZOR08: " + data + " (", 0), 0u) << run.output[0];
    EXPECT_TRUE(fs::exists(fs::path(data) / "database.sqlite3"));
    const std::string aliases = FileText(fs::path(session.Directory()) / "aliases.ini");
    EXPECT_NE(aliases.find("[ZOR08]"), std::string::npos) << aliases;
    EXPECT_NE(aliases.find("PATH=" + data), std::string::npos) << aliases;
}

TEST(HostCommandsTest, InitRefusesAFolderThatHoldsADatabase)
{
    HostSession session;
    ASSERT_EQ(session.Init().exitCode, 0);
    const fs::path database = fs::path(session.DataDirectory()) / "database.sqlite3";
    const auto before = fs::file_size(database);
    const std::string contents = FileText(database);

    // The second init runs in the same session and so on the same folder. Size and contents are
    // both compared, to show that the refusal left the database untouched.
    EXPECT_EQ(session.Init().exitCode, 1);
    EXPECT_EQ(fs::file_size(database), before);
    EXPECT_EQ(FileText(database), contents);
}

TEST(HostCommandsTest, ResultIsArgumentOne)
{
    HostSession session;
    ASSERT_EQ(session.Init().exitCode, 0);
    // Several values show that the result follows the argument and is no constant: declarant 7
    // must print "result: 7". The id stays 2 and the script is empty.
    for (int declarant : {1, 2, 7}) {
        const HostRun run = session.Call(2, declarant, {});
        ASSERT_EQ(run.exitCode, 0) << "declarant " << declarant;
        ASSERT_FALSE(run.output.empty());
        EXPECT_EQ(run.output[0], "result: " + std::to_string(declarant));
    }
}

}  // namespace
}  // namespace scholing::test
