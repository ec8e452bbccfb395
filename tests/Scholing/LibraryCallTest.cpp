// The built library loaded by file name and called the way the platform's host calls it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScholingLibraryHandle.h"
#include "TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

using scholing::SetEnvironment;

TEST(LibraryCallTest, ResultHoldsArgumentOne)
{
    ScholingLibraryHandle library;
    for (std::int32_t declarant : {0, 1, 2, -7, 2147483647}) {
        EXPECT_EQ(library.Call(declarant, 17, 0, HostPlacementRecord{5, 6, 7, 8}), declarant);
    }
}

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
    file.close();
    fs::remove(transcript);
    ASSERT_FALSE(lines.empty()) << "the call kept a transcript";
    EXPECT_EQ(lines.front(), "caption Scholingsuitgaven");
    for (const std::string& line : lines) EXPECT_EQ(line.find("pictogram"), std::string::npos) << line;
}

}  // namespace
