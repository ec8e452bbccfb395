// Whole files as bytes and the lines of a text, as reading line by line gives them.

#include "base/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TestFiles.h"

namespace scholing {
namespace {

TEST(FileBytesTest, LinesSplitAtLineFeedsWithoutTheirCarriageReturns)
{
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"een", {"een"}},
        {"een\n", {"een"}},
        {"een\r\ntwee\r\n", {"een", "twee"}},
        {"een\n\ntwee", {"een", "", "twee"}},
        {"\n", {""}},
        {"een\rtwee\r", {"een\rtwee"}},
        {" type  a \r\n", {" type  a "}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

TEST(FileBytesTest, FilesAreReadAndReplacedByteForByte)
{
    const std::filesystem::path folder = UniqueDirectory("scholing-filebytes");
    const std::string file = (folder / "bestand.bin").string();
    std::string bytes("a\r\n\0b\x89\xff", 7);
    bytes += std::string(40000, 'x');

    EXPECT_EQ(ReadFileBytes(file), std::nullopt);
    ASSERT_TRUE(WriteFileBytes(file, bytes));
    EXPECT_EQ(ReadFileBytes(file), bytes);
    ASSERT_TRUE(WriteFileBytes(file, "kort"));
    EXPECT_EQ(ReadFileBytes(file), "kort");
    EXPECT_FALSE(WriteFileBytes((folder / "geen-map" / "bestand.bin").string(), bytes));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace scholing
