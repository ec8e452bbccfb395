/*
 * Checks how integers are read from a settings store and how window settings are applied from
 * them. ApplyWindowSettings goes through Left, Top, Width, Height and TabHeight in that order,
 * taking the stored value or a default for each. The fake store records its reads and the
 * recording window its assignments, both as text, so the tests can compare complete sequences.
 * Values of another type or out of range raise an Error, and what was applied before it stays
 * applied.
 */
#include "environment/WindowSettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "environment/EnvironmentDoubles.h"
#include "environment/RegistryInteger.h"

namespace scholing {
namespace {

using test::FakeSettingsStore;
using test::RecordingWindow;
using Applied = std::vector<std::string>;

TEST(ReadRegistryIntegerTest, StoredIntegerOrDefault)
{
    FakeSettingsStore store;
    store.SetInteger("\\Key", "Width", 800);
    store.SetInteger("\\Key", "Left", -1);
    store.SetInteger("\\Key", "Zero", 0);

    EXPECT_EQ(ReadRegistryInteger(store, "\\Key", "Width", 1024), 800);
    EXPECT_EQ(ReadRegistryInteger(store, "\\Key", "Left", 5), -1);
    // A stored zero is a value, not an absence, so the default of 30 must not replace it.
    EXPECT_EQ(ReadRegistryInteger(store, "\\Key", "Zero", 30), 0);
    EXPECT_EQ(ReadRegistryInteger(store, "\\Key", "Height", 768), 768);
    EXPECT_EQ(ReadRegistryInteger(store, "\\Other", "Width", 1024), 1024);
    EXPECT_EQ(store.Reads().front(), "\\Key|Width");
}

TEST(ReadRegistryIntegerTest, AnotherTypeRaisesAnErrorNamingTheValue)
{
    FakeSettingsStore store;
    store.SetOtherType("\\Key", "Height");
    try {
        ReadRegistryInteger(store, "\\Key", "Height", 768);
        // FAIL returns from the test at once, so it does not end up in the catch below.
        FAIL() << "no error";
    } catch (const Error& error) {
        // The exact type is asked for, so a class derived from Error would not pass.
        EXPECT_TRUE(IsExactly<Error>(error));
        EXPECT_NE(std::string(error.what()).find("'Height'"), std::string::npos) << error.what();
    }
}

TEST(WindowSettingsTest, WithoutTheKeyTheDefaultsApplyInOrder)
{
    FakeSettingsStore store;
    RecordingWindow window(1280, 1024);
    ApplyWindowSettings(store, window);
    // Width and Height default to the sizes given to the recording window, the others to 0, 0 and
    // 30.
    EXPECT_EQ(window.Applied(), (Applied{"Left=0", "Top=0", "Width=1280", "Height=1024", "TabHeight=30"}));

    const std::string key = WindowInfoKey;
    EXPECT_EQ(key, "\\Software\\Zor\\Z2008\\WindowInfo");
    EXPECT_EQ(store.Reads(), (Applied{key + "|Left", key + "|Top", key + "|Width", key + "|Height", key + "|TabHeight"}));
}

TEST(WindowSettingsTest, StoredValuesReplaceTheDefaultsOneByOne)
{
    FakeSettingsStore store;
    store.SetInteger(WindowInfoKey, "Width", 800);
    store.SetInteger(WindowInfoKey, "Top", 12);
    RecordingWindow window(1920, 1080);
    ApplyWindowSettings(store, window);
    // Top and Width come from the store, while Height falls back to 1080 from the window and
    // TabHeight to 30.
    EXPECT_EQ(window.Applied(), (Applied{"Left=0", "Top=12", "Width=800", "Height=1080", "TabHeight=30"}));
}

TEST(WindowSettingsTest, TabHeightMustFitSixteenBitsAndNotBeNegative)
{
    struct TabCase {
        std::int32_t stored;
        bool accepted;
    };
    // The accepted range is 0 to 32767, tested on both sides of each end: 0 passes and -1 fails,
    // 32767 passes and 32768 fails.
    const TabCase cases[] = {{0, true}, {1, true}, {32767, true}, {-1, false}, {32768, false}, {INT32_MIN, false}};
    for (const auto& c : cases) {
        FakeSettingsStore store;
        store.SetInteger(WindowInfoKey, "TabHeight", c.stored);
        RecordingWindow window(1024, 768);
        // These four come before TabHeight, so they are applied even when the tab height is
        // refused.
        const Applied sizes{"Left=0", "Top=0", "Width=1024", "Height=768"};
        if (c.accepted) {
            ApplyWindowSettings(store, window);
            Applied expected = sizes;
            expected.push_back("TabHeight=" + std::to_string(c.stored));
            EXPECT_EQ(window.Applied(), expected);
        } else {
            try {
                ApplyWindowSettings(store, window);
                // Unlike FAIL this does not return, so the remaining cases still run.
                ADD_FAILURE() << c.stored << " accepted";
            } catch (const Error& error) {
                EXPECT_NE(std::string(error.what()).find("TabHeight"), std::string::npos) << error.what();
            }
            EXPECT_EQ(window.Applied(), sizes) << c.stored;
        }
    }
}

TEST(WindowSettingsTest, AnErrorEndsTheSequenceWhereItArises)
{
    FakeSettingsStore store;
    store.SetInteger(WindowInfoKey, "Left", 40);
    store.SetOtherType(WindowInfoKey, "Width");
    store.SetInteger(WindowInfoKey, "Height", 600);
    RecordingWindow window(1024, 768);
    try {
        ApplyWindowSettings(store, window);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("'Width'"), std::string::npos) << error.what();
    }
    // Height has a valid stored value, yet it is missing here because the error at Width comes
    // first.
    EXPECT_EQ(window.Applied(), (Applied{"Left=40", "Top=0"}));
}

}  // namespace
}  // namespace scholing
