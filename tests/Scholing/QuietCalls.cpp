// Every call of the built library in this program runs an empty playback script, so its
// window closes at once instead of waiting for a user; no alias is known, so no tables open;
// the user's own settings and aliases stay out of it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

using scholing::SetEnvironment;

class QuietCalls : public ::testing::Environment {
public:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("scholing-calls-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        const fs::path script = folder_ / "empty.txt";
        std::ofstream(script).close();
        SetEnvironment("SCHOLING_PLAYBACK", script.string());
        SetEnvironment("SCHOLING_ALIASES", (folder_ / "aliases.ini").string());
        SetEnvironment("SCHOLING_SETTINGS", (folder_ / "settings.ini").string());
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

private:
    fs::path folder_;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new QuietCalls);

}  // namespace
