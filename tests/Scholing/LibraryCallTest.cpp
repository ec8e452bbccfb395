// The built library loaded by file name and called the way the platform's host calls it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DataModule/HouseholdDatabase.h"
#include "HostileFiles.h"
#include "ScholingLibraryHandle.h"
#include "TestEnvironment.h"
#include "TestFiles.h"

namespace {

namespace fs = std::filesystem;

using scholing::SetEnvironment;
using scholing::test::Hostile;

// Zero, a negative number and the largest 32-bit value must come back unchanged, whatever the
// other arguments are.
TEST(LibraryCallTest, ResultHoldsArgumentOne)
{
    ScholingLibraryHandle library;
    for (std::int32_t declarant : {0, 1, 2, -7, 2147483647}) {
        EXPECT_EQ(library.Call(declarant, 17, 0, HostPlacementRecord{5, 6, 7, 8}), declarant);
    }
}

// The proof is an absence: no line of the transcript may hold "pictogram". An empty transcript
// would pass that loop unseen, so the test first asks for lines and for the caption at their head.
TEST(LibraryCallTest, TheWindowGetsTheIconTheLibraryCarries)
{
    const fs::path transcript = fs::temp_directory_path() / ("scholing-icon-" + std::to_string(std::rand()) + ".txt");
    SetEnvironment("SCHOLING_TRANSCRIPT", transcript.string());
    ScholingLibraryHandle library;
    library.Call(1, 17, 0, HostPlacementRecord{});
    SetEnvironment("SCHOLING_TRANSCRIPT", "");

    std::ifstream file(transcript);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    // Closed before the removal, since Windows does not delete a file that is still open here.
    file.close();
    fs::remove(transcript);
    ASSERT_FALSE(lines.empty()) << "the call kept a transcript";
    EXPECT_EQ(lines.front(), "caption Scholingsuitgaven");
    for (const std::string& line : lines) EXPECT_EQ(line.find("pictogram"), std::string::npos) << line;
}

// The transcript of one call of the library for taxpayer 17, within the time limit; nothing when
// the call did not return.
std::optional<std::vector<std::string>> CallTranscript()
{
    const fs::path folder = scholing::UniqueDirectory("scholing-hostile-call");
    const fs::path transcript = folder / "transcript.txt";
    SetEnvironment("SCHOLING_TRANSCRIPT", transcript.string());
    // Outside Windows this runs in a child process, so the lines cannot come back through memory:
    // the call writes them to the file and the parent reads that. The child inherits the variable
    // because it is set before the fork. The empty string only says that the call returned.
    const auto lines = scholing::test::ReturnsWithinLimit([] {
        ScholingLibraryHandle library;
        library.Call(1, 17, 0, HostPlacementRecord{});
        return std::string();
    });
    SetEnvironment("SCHOLING_TRANSCRIPT", "");
    // Read before the folder goes, and the folder goes before the result is looked at, so a failed
    // call leaves nothing behind either.
    std::vector<std::string> read = scholing::ReadLines(transcript);
    fs::remove_all(folder);
    if (!lines) return std::nullopt;
    return read;
}

// Each kind of file takes its turn as the alias file. The two that can be read point ZOR08 at the
// household's folder, so the tables open and no message box appears; the other five must give
// exactly one.
TEST(LibraryCallTest, AnAliasFileThatIsNoRegularFileNeitherHangsTheCallNorKeepsItsWindowShut)
{
    const char* const saved = std::getenv("SCHOLING_ALIASES");
    // Copied at once, since a later change of the variable may invalidate the pointer from getenv.
    const std::string quiet = saved ? saved : "";
    scholing::HouseholdDatabase household;
    household.AddTaxpayer(17);
    scholing::test::HostileFiles files("[ZOR08]\nPATH=" + household.Directory() + "\n");
    for (const Hostile file : scholing::test::AllHostile) {
        const std::string path = files.Path(file);
        SetEnvironment("SCHOLING_ALIASES", path);
        const auto transcript = CallTranscript();
        ASSERT_TRUE(transcript) << scholing::test::HostileName(file);
        std::vector<std::string> boxes;
        for (const std::string& line : *transcript) {
            if (line.rfind("messagebox ", 0) == 0) boxes.push_back(line);
        }
        // Refused, the tables do not open; read, they do.
        std::vector<std::string> expected;
        // For the folder this is the error box with "Het bestand '<path>' is geen gewoon bestand".
        // The doubled backslash is meant: the transcript writes a line break as a backslash and an
        // n. For the plain file the list stays empty, so one box too many fails as well.
        if (const char* refusal = scholing::test::HostileRefusal(file))
            expected.push_back("messagebox error OK Fout bij openen tabellen \\nHet bestand '" + path + "' " + refusal);
        EXPECT_EQ(boxes, expected) << scholing::test::HostileName(file);
    }
    SetEnvironment("SCHOLING_ALIASES", quiet);
}

#ifndef _WIN32
// Windows keeps the settings in the registry.
TEST(LibraryCallTest, ASettingsFileThatIsNoRegularFileIsTakenForAMissingOne)
{
    // QuietCalls has set this variable to a file it does not create, so the call below gives the
    // transcript of a missing settings file. The variable must be set, for a string cannot be made
    // from null.
    const std::string quiet = std::getenv("SCHOLING_SETTINGS");
    const auto missing = CallTranscript();
    ASSERT_TRUE(missing);
    scholing::test::HostileFiles files("[\\Software\\Zor\\Z2008\\WindowInfo]\nWidth=800\n");
    // The plain file and the one with a byte-order mark are left out, being files that can be
    // read.
    for (const Hostile file : {Hostile::Fifo, Hostile::Zero, Hostile::Random, Hostile::Folder, Hostile::Oversize}) {
        SetEnvironment("SCHOLING_SETTINGS", files.Path(file));
        EXPECT_EQ(CallTranscript(), missing) << scholing::test::HostileName(file);
    }
    SetEnvironment("SCHOLING_SETTINGS", quiet);
}
#endif

}  // namespace
