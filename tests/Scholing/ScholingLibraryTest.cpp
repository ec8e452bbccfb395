/*
 * Tests ScholingLibrary alone, with doubles of the main window service in place of a real window.
 * One double logs its creations and shows to a list the test owns, so the order and the values of
 * two calls can be compared in one go. The other throws on creation, which must reach the caller
 * and skip the show.
 */
#include "Scholing/ScholingLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/CallValues.h"
#include "base/Errors.h"

namespace scholing {
namespace {

// Records the creations and the call values each show was given.
class RecordingMainWindow : public MainWindowService {
public:
    // The library owns the window, so the log is held by reference and must outlive both.
    explicit RecordingMainWindow(std::vector<std::string>& log) : log_(log) {}
    void CreateMainWindow(const Environment&) override { log_.push_back("create"); }
    void ShowMainWindowModal(const CallValues& call) override { log_.push_back("show " + Describe(call)); }

private:
    // Call(1, 42, 0x1234, {10, 20, 30, 40}) gives "1/42/4660/10,20": the handle is written in
    // decimal, 0x1234 being 4660.
    static std::string Describe(const CallValues& v)
    {
        return std::to_string(v.aangeverNr) + "/" + std::to_string(v.belastingplichtigeId) + "/" +
               std::to_string(v.hostWindowHandle) + "/" + std::to_string(v.pinnedLeft) + "," +
               std::to_string(v.pinnedTop);
    }
    std::vector<std::string>& log_;
};

TEST(ScholingLibraryTest, EachCallCreatesAWindowThenShowsItForItsOwnValues)
{
    std::vector<std::string> log;
    ScholingLibrary library(std::make_unique<RecordingMainWindow>(log));

    std::int32_t result = -1;
    library.Call(1, 42, 0x1234, HostPlacement{10, 20, 30, 40}, result);
    EXPECT_EQ(result, 1);
    library.Call(2, 43, 0x5678, HostPlacement{0, 0, 99, 99}, result);
    EXPECT_EQ(result, 2);

    const std::vector<std::string> expected = {
        "create",
        "show 1/42/4660/10,20",
        "create",
        "show 2/43/22136/0,0",  // fields 3 and 4 of the placement are not used
    };
    EXPECT_EQ(log, expected);
}

TEST(ScholingLibraryTest, AnyDeclarantNumberIsHandedBack)
{
    // Without a window service the call must still set the result; the 12345 it starts with is
    // none of the numbers tried, so a result left alone would show.
    ScholingLibrary library(nullptr);
    for (std::int32_t declarant : {0, 1, 2, -7, 3, 2147483647}) {
        std::int32_t result = 12345;
        library.Call(declarant, 1, 0, HostPlacement{}, result);
        EXPECT_EQ(result, declarant);
    }
}

class FailingMainWindow : public MainWindowService {
public:
    void CreateMainWindow(const Environment&) override { throw Error("cannot build window"); }
    void ShowMainWindowModal(const CallValues&) override { ADD_FAILURE() << "shown after a failed creation"; }
};

TEST(ScholingLibraryTest, WindowThatCannotBeBuiltLeavesTheCallAtOnce)
{
    ScholingLibrary library(std::make_unique<FailingMainWindow>());
    std::int32_t result = -1;
    EXPECT_THROW(library.Call(1, 42, 0, HostPlacement{}, result), Error);
    // Still the starting value: the exception left the call before a result was written.
    EXPECT_EQ(result, -1);
}

}  // namespace
}  // namespace scholing
