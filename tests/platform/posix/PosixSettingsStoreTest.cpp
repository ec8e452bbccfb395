/*
 * Checks how window settings are read from an ini file and what the window gets from them. The
 * first tests write a file into a temporary folder and ask the store for single values, each an
 * integer, a value of another type, or absent. The next ones pass the store to
 * ApplyWindowSettings() and compare what a recording window was given, including where a bad value
 * stops it. Special files such as a pipe or a folder have to count as no file at all, and within a
 * time limit. The last test checks which environment variable decides the file's path.
 */
#include "platform/posix/PosixSettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HostileFiles.h"
#include "base/Errors.h"
#include "environment/EnvironmentDoubles.h"
#include "environment/Scaffolding.h"
#include "environment/WindowSettings.h"

namespace scholing {
namespace {

using test::TemporaryFolder;
using Applied = std::vector<std::string>;

// The members are initialised in the order they stand in, and each needs the one before it: the
// folder gives the path and the path gives the store. The store exists before Write() has made the
// file, so it has to look at the file when it is read.
class PosixSettingsStoreTest : public ::testing::Test {
protected:
    void Write(const std::string& text) { test::WriteTextFile(file_, text); }

    TemporaryFolder folder_{"settings"};
    std::string file_ = folder_.File("settings.ini");
    PosixSettingsStore store_{file_};
};

TEST_F(PosixSettingsStoreTest, ReadsDecimalIntegersUnderTheKeyPath)
{
    // The text mixes both kinds of line ending, spaces around names and values, and keys in
    // different case. Width occurs twice in the WindowInfo section, and the first value, 800,
    // counts. The Width of the section above and the Depth of the one below must not leak into it.
    Write("; the host's window\n"
          "[\\Software\\Zor\\Z2008]\n"
          "Width=111\n"
          "[\\Software\\Zor\\Z2008\\WindowInfo]\r\n"
          "Left=-8\r\n"
          "  top = 12 \n"
          "Width=+800\n"
          "Height=2147483647\n"
          "TabHeight=-2147483648\n"
          "Name=Scholing\n"
          "Empty=\n"
          "Big=2147483648\n"
          "Hex=0x20\n"
          "Float=1,5\n"
          "Width=900\n"
          "[software\\zor\\z2008\\windowinfo\\Sub]\n"
          "Depth=3\n");
    struct ReadCase {
        const char* key;
        const char* name;
        StoredSetting::Kind kind;
        std::int32_t value;
    };
    using Kind = StoredSetting::Kind;
    const std::string key = WindowInfoKey;
    // Names and paths match without regard to case, and the leading backslash may be left out. The
    // range is that of 32 bits: 2147483647 is an integer, while 2147483648 is one too many and
    // counts as another type. An empty value is present but no integer, which differs from absent.
    const ReadCase cases[] = {
        {WindowInfoKey, "Left", Kind::Integer, -8},
        {WindowInfoKey, "Top", Kind::Integer, 12},
        {WindowInfoKey, "Width", Kind::Integer, 800},
        {WindowInfoKey, "Height", Kind::Integer, 2147483647},
        {WindowInfoKey, "TabHeight", Kind::Integer, INT32_MIN},
        {"\\SOFTWARE\\ZOR\\Z2008\\WINDOWINFO", "WIDTH", Kind::Integer, 800},
        {"Software\\Zor\\Z2008\\WindowInfo", "Width", Kind::Integer, 800},
        {"\\Software\\Zor\\Z2008", "Width", Kind::Integer, 111},
        {"\\Software\\Zor\\Z2008\\WindowInfo\\Sub", "Depth", Kind::Integer, 3},
        {WindowInfoKey, "Name", Kind::OtherType, 0},
        {WindowInfoKey, "Empty", Kind::OtherType, 0},
        {WindowInfoKey, "Big", Kind::OtherType, 0},
        {WindowInfoKey, "Hex", Kind::OtherType, 0},
        {WindowInfoKey, "Float", Kind::OtherType, 0},
        {WindowInfoKey, "Depth", Kind::Absent, 0},
        {WindowInfoKey, "Missing", Kind::Absent, 0},
        {"\\Software\\Zor\\Z2009\\WindowInfo", "Width", Kind::Absent, 0},
    };
    for (const auto& c : cases) {
        const StoredSetting setting = store_.Read(c.key, c.name);
        EXPECT_EQ(setting.kind, c.kind) << c.key << " " << c.name;
        // The number means something only for the kind Integer, so it is not compared for the
        // others.
        if (c.kind == Kind::Integer) {
            EXPECT_EQ(setting.integer, c.value) << c.key << " " << c.name;
        }
    }
}

TEST_F(PosixSettingsStoreTest, WithoutTheFileEverythingIsAbsentAndNothingIsWritten)
{
    EXPECT_EQ(store_.Read(WindowInfoKey, "Width").kind, StoredSetting::Kind::Absent);
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(PosixSettingsStoreTest, TheWindowSettingsComeFromTheFile)
{
    struct WindowCase {
        const char* file;
        Applied applied;
        const char* error;  // a part of the error's message, or nothing
    };
    // A setting the file does not give takes its default, for the width and height the 1280 by
    // 1024 of the window. The settings are applied in a fixed order, and the first bad one ends
    // it: with Top=hoog only Left has been applied and the valid Height=600 is never reached. A
    // TabHeight of 0 is accepted and -1 is not, but the four settings before it stay applied.
    const WindowCase cases[] = {
        {"", {"Left=0", "Top=0", "Width=1280", "Height=1024", "TabHeight=30"}, nullptr},
        {"[\\Software\\Zor\\Z2008\\WindowInfo]\nWidth=800\n",
         {"Left=0", "Top=0", "Width=800", "Height=1024", "TabHeight=30"}, nullptr},
        {"[\\Software\\Zor\\Z2008\\WindowInfo]\nTabHeight=0\n",
         {"Left=0", "Top=0", "Width=1280", "Height=1024", "TabHeight=0"}, nullptr},
        {"[\\Software\\Zor\\Z2008\\WindowInfo]\nTabHeight=-1\n", {"Left=0", "Top=0", "Width=1280", "Height=1024"},
         "TabHeight"},
        {"[\\Software\\Zor\\Z2008\\WindowInfo]\nTop=hoog\nHeight=600\n", {"Left=0"}, "'Top'"},
    };
    for (const auto& c : cases) {
        // The same store serves all the cases, so this also shows that it keeps nothing of the
        // previous file.
        Write(c.file);
        test::RecordingWindow window(1280, 1024);
        // Stays empty when nothing is thrown, which is what the cases without an expected error
        // check.
        std::string message;
        try {
            ApplyWindowSettings(store_, window);
        } catch (const Error& error) {
            message = error.what();
        }
        EXPECT_EQ(window.Applied(), c.applied) << c.file;
        if (c.error) {
            EXPECT_NE(message.find(c.error), std::string::npos) << c.file << ": '" << message << "'";
        } else {
            EXPECT_EQ(message, "") << c.file;
        }
    }
}

TEST_F(PosixSettingsStoreTest, OnlyARegularFileIsReadWithoutItsByteOrderMarkAndNoneWaits)
{
    using test::Hostile;
    // Width=800 tells the outcomes apart: a file that was read gives 800, and one that was passed
    // over gives the default of 1280.
    test::HostileFiles files("[\\Software\\Zor\\Z2008\\WindowInfo]\nWidth=800\n");
    // A file that is not read is a key that cannot be opened: every setting its default.
    const std::string defaults = "Left=0 Top=0 Width=1280 Height=1024 TabHeight=30 ";
    const std::string stored = "Left=0 Top=0 Width=800 Height=1024 TabHeight=30 ";
    const struct {
        Hostile file;
        const std::string& applied;
    } cases[] = {
        {Hostile::Fifo, defaults},     {Hostile::Zero, defaults},        {Hostile::Random, defaults},
        {Hostile::Folder, defaults},   {Hostile::Oversize, defaults},    {Hostile::ByteOrderMark, stored},
        {Hostile::Plain, stored},
    };
    for (const auto& c : cases) {
        const PosixSettingsStore store(files.Path(c.file));
        // Opening or reading a pipe without a writer can block for ever, and an endless device
        // never reaches its end. The limit is there to turn such a wait into a failed case.
        const auto applied = test::ReturnsWithinLimit([&] {
            test::RecordingWindow window(1280, 1024);
            ApplyWindowSettings(store, window);
            std::string all;
            for (const std::string& setting : window.Applied()) all += setting + " ";
            return all;
        });
        EXPECT_EQ(applied, c.applied) << test::HostileName(c.file);
    }
}

TEST(PosixSettingsFileTest, VariableThenConfigFolderThenHome)
{
    // All three variables are set, and the program's own wins. Its value is the complete path of
    // the file, while the other two name folders: "scholing/settings.ini" is added to the config
    // folder and ".config/scholing/settings.ini" to the home folder.
    const Environment named({{"HOME", "/home/iemand"},
                             {"SCHOLING_SETTINGS", "/tmp/eigen.ini"},
                             {"XDG_CONFIG_HOME", "/etc/xdg-iemand"}});
    EXPECT_EQ(PosixSettingsStore::FilePath(named), "/tmp/eigen.ini");
    const Environment config({{"HOME", "/home/iemand"}, {"XDG_CONFIG_HOME", "/etc/xdg-iemand"}});
    EXPECT_EQ(PosixSettingsStore::FilePath(config), "/etc/xdg-iemand/scholing/settings.ini");
    const Environment home(Environment::Values{{"HOME", "/home/iemand"}});
    EXPECT_EQ(PosixSettingsStore::FilePath(home), "/home/iemand/.config/scholing/settings.ini");
}

}  // namespace
}  // namespace scholing
