// Whole files as bytes: only regular files within the limit, and the lines of a text as reading
// line by line gives them.

#include "base/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "HostileFiles.h"
#include "TestFiles.h"

namespace scholing {
namespace {

using test::Hostile;
using test::HostileName;
using test::ReturnsWithinLimit;

TEST(FileBytesTest, LinesSplitAtLineFeedsWithoutTheirCarriageReturns)
{
    // A line feed ends a line rather than parting two, so "een\n" is one line, "\n" is one empty
    // line and an empty text has none. A carriage return goes only at the end of a line, also of a
    // last line without a line feed; one in the middle stays.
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

TEST(FileBytesTest, AByteOrderMarkAtTheStartIsDropped)
{
    // At most one mark goes, and only from the very start: of two in a row the second stays, and
    // so does an incomplete mark of two bytes.
    const struct {
        std::string text;
        std::string without;
    } cases[] = {
        {"\xEF\xBB\xBF[ZOR08]", "[ZOR08]"},
        {"\xEF\xBB\xBF", ""},
        {"\xEF\xBB\xBF\xEF\xBB\xBF", "\xEF\xBB\xBF"},
        {"[ZOR08]\xEF\xBB\xBF", "[ZOR08]\xEF\xBB\xBF"},
        {"\xEF\xBB", "\xEF\xBB"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WithoutByteOrderMark(c.text), c.without) << c.text;
}

TEST(FileBytesTest, FilesAreReadAndReplacedByteForByte)
{
    const std::filesystem::path folder = UniqueDirectory("scholing-filebytes");
    const std::string file = (folder / "bestand.bin").string();
    // The length is passed because the text holds a NUL, at which the constructor would otherwise
    // stop after three bytes. The carriage return, line feed and bytes above 0x7F would show any
    // text conversion on the way.
    std::string bytes("a\r\n\0b\x89\xff", 7);
    bytes += std::string(40000, 'x');

    EXPECT_EQ(ReadFileBytes(file).problem, FileProblem::Missing);
    // A missing folder is reported just as a missing file is.
    EXPECT_EQ(ReadFileBytes((folder / "geen-map" / "bestand.bin").string()).problem, FileProblem::Missing);
    ASSERT_TRUE(WriteFileBytes(file, bytes));
    EXPECT_EQ(ReadFileBytes(file).bytes, bytes);
    // Four bytes replace 40007; reading back exactly these shows that the old content is gone and
    // not merely overwritten at its start.
    ASSERT_TRUE(WriteFileBytes(file, "kort"));
    EXPECT_EQ(ReadFileBytes(file).bytes, "kort");
    // Writing creates a file but not the folder it should stand in.
    EXPECT_FALSE(WriteFileBytes((folder / "geen-map" / "bestand.bin").string(), bytes));
    std::filesystem::remove_all(folder);
}

TEST(FileBytesTest, OnlyRegularFilesWithinTheLimitAreReadAndNoneWaits)
{
    const std::string text = "[ZOR08]\nPATH=/data\n";
    test::HostileFiles files(text);
    const struct {
        Hostile file;
        FileProblem problem;
        std::string bytes;
    } cases[] = {
        {Hostile::Fifo, FileProblem::NotRegular, ""},
        {Hostile::Zero, FileProblem::NotRegular, ""},
        {Hostile::Random, FileProblem::NotRegular, ""},
        {Hostile::Folder, FileProblem::NotRegular, ""},
        {Hostile::Oversize, FileProblem::TooLarge, ""},
        {Hostile::ByteOrderMark, FileProblem::None, "\xEF\xBB\xBF" + text},
        {Hostile::Plain, FileProblem::None, text},
    };
    for (const auto& c : cases) {
        const std::string path = files.Path(c.file);
        // Opening a FIFO for reading normally waits for a writer, so the read runs under a time
        // limit and a hanging one fails its case instead of stopping the whole test program.
        const auto read = ReturnsWithinLimit([&] {
            const FileContent content = ReadFileBytes(path);
            // What a failing case read may be large; its size says enough.
            const std::string bytes =
                content.bytes.size() > 100 ? std::to_string(content.bytes.size()) + " bytes" : content.bytes;
            // Problem and bytes travel in one string, so the single comparison below also checks
            // that a refused file hands over no bytes, and that ReadFileBytes leaves a byte order
            // mark in place.
            return std::to_string(static_cast<int>(content.problem)) + " " + bytes;
        });
        EXPECT_EQ(read, std::to_string(static_cast<int>(c.problem)) + " " + c.bytes) << HostileName(c.file);
    }
}

TEST(FileBytesTest, ARefusedFileIsNamedInItsProblem)
{
    const struct {
        FileProblem problem;
        const char* text;
    } cases[] = {
        {FileProblem::Missing, "Het bestand 'a.ini' bestaat niet"},
        {FileProblem::Unreadable, "Het bestand 'a.ini' kan niet worden gelezen"},
        {FileProblem::NotRegular, "Het bestand 'a.ini' is geen gewoon bestand"},
        {FileProblem::TooLarge, "Het bestand 'a.ini' is groter dan 16 MB"},
    };
    // The texts are compared whole, so a change of wording, or of the limit named in the last one,
    // has to be made in this table too.
    for (const auto& c : cases) EXPECT_EQ(FileProblemText("a.ini", c.problem), c.text);
}

}  // namespace
}  // namespace scholing
