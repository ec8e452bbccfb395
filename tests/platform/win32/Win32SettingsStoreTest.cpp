/*
 * Runs the registry-backed settings store against real values that each test writes itself, then
 * applies the window settings through it. The fixture writes with the registry API directly, so
 * the store's reading is checked against something independent of it. Reads pass through a small
 * wrapper that puts the test's own root before the key, which lets the same key constant serve
 * here without reaching the real settings. Values stay in the registry for the length of a test,
 * so later steps build on what earlier ones stored.
 */
#include "platform/win32/Win32SettingsStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <windows.h>

#include "base/Errors.h"
#include "environment/EnvironmentDoubles.h"
#include "environment/WindowSettings.h"

namespace scholing {
namespace {

using Applied = std::vector<std::string>;
using Kind = StoredSetting::Kind;

// Values of the test's own below HKEY_CURRENT_USER\Software\ScholingTest\<random>, removed
// afterwards; the product's key is never touched.
class Win32SettingsStoreTest : public ::testing::Test {
protected:
    // The random number keeps runs apart, also when two go on at once. The leading backslash suits
    // the store's keys, but the registry functions don't take it, hence substr(1) wherever they're
    // called.
    Win32SettingsStoreTest() : root_("\\Software\\ScholingTest\\" + std::to_string(std::random_device{}())) {}
    ~Win32SettingsStoreTest() override
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, root_.substr(1).c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, root_.substr(1).c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\ScholingTest");  // only while it is empty
    }

    // Writes one value below the test's root.
    void Put(const std::string& key, const char* name, DWORD type, const void* data, DWORD size)
    {
        HKEY handle = nullptr;
        // Opens the key if it's there and otherwise creates it, with the keys above it, so tests
        // can store values in any order.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (root_ + key).substr(1).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                  nullptr, &handle, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(handle, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(handle);
    }
    void PutDword(const std::string& key, const char* name, std::int32_t value)
    {
        // The registry holds unsigned numbers. The cast keeps the bits, so -8 is stored as
        // 0xFFFFFFF8 and must be read back as -8.
        const DWORD data = static_cast<DWORD>(value);
        Put(key, name, REG_DWORD, &data, sizeof data);
    }
    void PutText(const std::string& key, const char* name, const char* text)
    {
        // The size includes the closing zero. "800" therefore takes four bytes, as many as an
        // integer, and only its type tells the two apart.
        Put(key, name, REG_SZ, text, static_cast<DWORD>(std::strlen(text) + 1));
    }

    bool Exists(const std::string& key) const
    {
        HKEY handle = nullptr;
        // Opens without creating, so that asking whether a key exists can't bring it into being.
        if (RegOpenKeyExA(HKEY_CURRENT_USER, (root_ + key).substr(1).c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
            return false;
        }
        RegCloseKey(handle);
        return true;
    }

    // The real store, asked below the test's root.
    class RootedStore final : public SettingsStore {
    public:
        explicit RootedStore(const std::string& root) : root_(root) {}
        StoredSetting Read(const std::string& key, const std::string& valueName) const override
        {
            return store_.Read(root_ + key, valueName);
        }

    private:
        std::string root_;
        Win32SettingsStore store_;
    };

    // Declared before the store, which copies it during construction.
    std::string root_;
    RootedStore store_{root_};
};

TEST_F(Win32SettingsStoreTest, OnlyAFourByteDwordIsAnInteger)
{
    PutDword(WindowInfoKey, "Width", 800);
    PutDword(WindowInfoKey, "Left", -8);
    PutDword(WindowInfoKey, "Zero", 0);
    PutText(WindowInfoKey, "Text", "800");
    const std::uint64_t quad = 800;
    Put(WindowInfoKey, "Quad", REG_QWORD, &quad, sizeof quad);
    const DWORD big = 800;
    Put(WindowInfoKey, "BigEndian", REG_DWORD_BIG_ENDIAN, &big, sizeof big);
    // The bytes of 800 as an integer is stored, lowest first: 0x20 + 3 * 256 = 32 + 768. As binary
    // data they still don't count as an integer.
    const unsigned char bytes[] = {0x20, 0x03, 0, 0};
    Put(WindowInfoKey, "Binary", REG_BINARY, bytes, sizeof bytes);
    // The right type with the wrong size, two bytes here and eight in the next line. Neither may
    // be read as a number.
    Put(WindowInfoKey, "Short", REG_DWORD, bytes, 2);
    Put(WindowInfoKey, "Long", REG_DWORD, &quad, sizeof quad);

    struct ReadCase {
        const char* name;
        Kind kind;
        std::int32_t value;
    };
    // "WIDTH" finds the value stored as "Width", since the registry ignores case in names. A value
    // of the wrong type or size is told apart from one that isn't there.
    const ReadCase cases[] = {
        {"Width", Kind::Integer, 800}, {"WIDTH", Kind::Integer, 800},    {"Left", Kind::Integer, -8},
        {"Zero", Kind::Integer, 0},    {"Text", Kind::OtherType, 0},     {"Quad", Kind::OtherType, 0},
        {"BigEndian", Kind::OtherType, 0}, {"Binary", Kind::OtherType, 0}, {"Short", Kind::OtherType, 0},
        {"Long", Kind::OtherType, 0},  {"Missing", Kind::Absent, 0},
    };
    for (const auto& c : cases) {
        const StoredSetting setting = store_.Read(WindowInfoKey, c.name);
        EXPECT_EQ(setting.kind, c.kind) << c.name;
        if (c.kind == Kind::Integer) {
            EXPECT_EQ(setting.integer, c.value) << c.name;
        }
    }
}

TEST_F(Win32SettingsStoreTest, AMissingKeyIsAbsentAndNotCreated)
{
    EXPECT_EQ(store_.Read(WindowInfoKey, "Width").kind, Kind::Absent);
    // Reading must leave no trace, so the key is still missing after the read above.
    EXPECT_FALSE(Exists(WindowInfoKey));
}

TEST_F(Win32SettingsStoreTest, TheWindowSettingsComeFromTheRegistry)
{
    test::RecordingWindow screen(1280, 1024);
    ApplyWindowSettings(store_, screen);
    // With nothing stored, the window starts at 0, 0 with the size of the screen, 1280 by 1024,
    // and a tab height of 30.
    EXPECT_EQ(screen.Applied(), (Applied{"Left=0", "Top=0", "Width=1280", "Height=1024", "TabHeight=30"}));

    PutDword(WindowInfoKey, "Width", 800);
    // A stored 0 counts as a value and isn't replaced by the default of 30.
    PutDword(WindowInfoKey, "TabHeight", 0);
    test::RecordingWindow stored(1280, 1024);
    ApplyWindowSettings(store_, stored);
    EXPECT_EQ(stored.Applied(), (Applied{"Left=0", "Top=0", "Width=800", "Height=1024", "TabHeight=0"}));

    // The error comes only when the tab height's turn arrives, so the four settings before it have
    // been applied and stay so.
    PutDword(WindowInfoKey, "TabHeight", -1);
    test::RecordingWindow negative(1280, 1024);
    EXPECT_THROW(ApplyWindowSettings(store_, negative), Error);
    EXPECT_EQ(negative.Applied(), (Applied{"Left=0", "Top=0", "Width=800", "Height=1024"}));

    // Height comes before TabHeight, so the text stored here stops the run first and the -1 from
    // the previous step is never reached. Only Left, Top and Width are applied.
    PutText(WindowInfoKey, "Height", "600");
    test::RecordingWindow wrongType(1280, 1024);
    try {
        ApplyWindowSettings(store_, wrongType);
        FAIL() << "no error";
    } catch (const Error& error) {
        // The message has to name the value at fault, in quotes, so that a user can find it in the
        // registry.
        EXPECT_NE(std::string(error.what()).find("'Height'"), std::string::npos) << error.what();
    }
    EXPECT_EQ(wrongType.Applied(), (Applied{"Left=0", "Top=0", "Width=800"}));
}

}  // namespace
}  // namespace scholing
