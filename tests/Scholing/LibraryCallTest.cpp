// The built library loaded by file name and called the way the platform's host calls it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScholingLibraryHandle.h"

namespace {

namespace fs = std::filesystem;

void SetEnvironment(const char* name, const std::string& value)
{
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

// Each call runs an empty playback script, so its window closes at once; no alias is known, so
// it opens no tables, and the user's own settings stay out of it.
class LibraryCallTest : public ::testing::Test {
protected:
    LibraryCallTest() : folder_(fs::temp_directory_path() / ("scholing-call-" + std::to_string(std::rand())))
    {
        fs::create_directories(folder_);
        const fs::path script = folder_ / "empty.txt";
        std::ofstream(script).close();
        SetEnvironment("SCHOLING_PLAYBACK", script.string());
        SetEnvironment("SCHOLING_ALIASES", (folder_ / "aliases.ini").string());
        SetEnvironment("SCHOLING_SETTINGS", (folder_ / "settings.ini").string());
    }
    ~LibraryCallTest() override
    {
        SetEnvironment("SCHOLING_PLAYBACK", "");
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

private:
    fs::path folder_;
};

TEST_F(LibraryCallTest, ResultHoldsArgumentOne)
{
    ScholingLibraryHandle library;
    for (std::int32_t declarant : {0, 1, 2, -7, 2147483647}) {
        EXPECT_EQ(library.Call(declarant, 17, 0, HostPlacementRecord{5, 6, 7, 8}), declarant);
    }
}

}  // namespace
