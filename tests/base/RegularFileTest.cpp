// Regular files only, in every mode, opened without waiting, and none passed to a started
// program.

#include "base/RegularFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "HostileFiles.h"
#include "TestFiles.h"
#include "base/FileBytes.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace scholing {
namespace {

using test::Hostile;
using test::HostileName;
using Mode = RegularFile::Mode;

// What opening the file in that mode gave, within the time limit: "open" or the problem's
// number; a file opened for writing gets a line.
std::optional<std::string> Opened(const std::string& path, Mode mode)
{
    // The file is closed when the lambda returns, before the caller opens the same path in the
    // next mode.
    return test::ReturnsWithinLimit([&] {
        FileProblem problem = FileProblem::None;
        const auto file = RegularFile::Open(path, mode, problem);
        // A failed write gets a text of its own, which equals neither "open" nor a problem's
        // number and so fails every comparison made with this result.
        if (file && mode != Mode::Read && !file->Write("erbij\n")) return std::string("not written");
        return file ? std::string("open") : std::to_string(static_cast<int>(problem));
    });
}

TEST(RegularFileTest, OnlyRegularFilesOpenInEveryModeAndNoneWaits)
{
    test::HostileFiles files("alt\n");
    const std::string refused = std::to_string(static_cast<int>(FileProblem::NotRegular));
    // The oversize file counts as regular here: the size limit belongs to ReadFileBytes, not to
    // opening. The contents given are the same for all three regular files because replacing wipes
    // what each held before.
    const struct {
        Hostile file;
        bool regular;
        std::string afterwards;  // what a regular one holds after being replaced and appended to
    } cases[] = {
        {Hostile::Fifo, false, ""},
        {Hostile::Zero, false, ""},
        {Hostile::Random, false, ""},
        {Hostile::Folder, false, ""},
        {Hostile::Oversize, true, "erbij\nerbij\n"},
        {Hostile::ByteOrderMark, true, "erbij\nerbij\n"},
        {Hostile::Plain, true, "erbij\nerbij\n"},
    };
    for (const auto& c : cases) {
        const std::string path = files.Path(c.file);
        // The order gives the expected contents: Read changes nothing, Replace leaves one "erbij"
        // line and Append adds the second. With Append before Replace only one line would remain.
        for (const Mode mode : {Mode::Read, Mode::Replace, Mode::Append}) {
            EXPECT_EQ(Opened(path, mode), c.regular ? "open" : refused)
                << HostileName(c.file) << " mode " << static_cast<int>(mode);
        }
        if (c.regular) {
            EXPECT_EQ(ReadFileBytes(path).bytes, c.afterwards) << HostileName(c.file);
        }
    }
}

TEST(RegularFileTest, AMissingFileIsCreatedForWritingOnly)
{
    const std::filesystem::path folder = UniqueDirectory("scholing-regularfile");
    const std::string missing = (folder / "nieuw.txt").string();
    EXPECT_EQ(Opened(missing, Mode::Read), std::to_string(static_cast<int>(FileProblem::Missing)));
    // A refused read must not leave an empty file behind, and the Append below has to start from a
    // path that does not exist.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(Opened(missing, Mode::Append), "open");
    EXPECT_EQ(ReadFileBytes(missing).bytes, "erbij\n");
    // Even a mode that creates files does not create folders; the missing folder is reported as
    // Missing.
    EXPECT_EQ(Opened((folder / "geen-map" / "nieuw.txt").string(), Mode::Replace),
              std::to_string(static_cast<int>(FileProblem::Missing)));
    std::filesystem::remove_all(folder);
}

// Whether any handle or descriptor of this process on the file would pass to a started program;
// found: how many there are.
bool AnyInheritable(const std::filesystem::path& path, int& found)
{
    found = 0;
    bool inheritable = false;
#ifdef _WIN32
    // On Windows the volume serial number and the file index together identify an open file,
    // whatever path it was opened by. This extra handle serves only to read them; it shares all
    // access so as not to clash with the handle under test, and is left out of the count.
    BY_HANDLE_FILE_INFORMATION wanted{};
    const HANDLE own = CreateFileA(path.string().c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                   nullptr);
    GetFileInformationByHandle(own, &wanted);
    // Handle values are multiples of four, so the loop probes each such value below 65536 and
    // skips those that are no disk file or a different one.
    for (std::uintptr_t value = 4; value < (1u << 16); value += 4) {
        const HANDLE handle = reinterpret_cast<HANDLE>(value);
        BY_HANDLE_FILE_INFORMATION information{};
        if (handle == own || GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &information))
            continue;
        if (information.dwVolumeSerialNumber != wanted.dwVolumeSerialNumber ||
            information.nFileIndexHigh != wanted.nFileIndexHigh || information.nFileIndexLow != wanted.nFileIndexLow)
            continue;
        ++found;
        DWORD flags = 0;
        // A handle whose flags cannot be read counts as inheritable, so that doubt fails the test.
        if (!GetHandleInformation(handle, &flags) || (flags & HANDLE_FLAG_INHERIT)) inheritable = true;
    }
    CloseHandle(own);
#else
    // The links under /proc/self/fd show resolved paths, so a temporary folder reached through a
    // symbolic link would not match without canonical.
    const auto wanted = std::filesystem::canonical(path);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // Taking the error code keeps read_symlink from throwing on an entry that cannot be read;
        // it then returns an empty path, which never equals the wanted one.
        std::error_code unreadable;
        if (std::filesystem::read_symlink(entry.path(), unreadable) != wanted) continue;
        ++found;
        // A descriptor without FD_CLOEXEC stays open across exec and would reach the started
        // program.
        if (!(fcntl(std::stoi(entry.path().filename().string()), F_GETFD) & FD_CLOEXEC)) inheritable = true;
    }
#endif
    return inheritable;
}

TEST(RegularFileTest, AnOpenFilePassesToNoStartedProgramInAnyMode)
{
    const std::filesystem::path folder = UniqueDirectory("scholing-regularfile");
    const std::filesystem::path path = folder / "transcript.txt";
    // Append comes first because it creates the file; Read could not open it otherwise.
    for (const Mode mode : {Mode::Append, Mode::Replace, Mode::Read}) {
        FileProblem problem = FileProblem::None;
        const auto file = RegularFile::Open(path.string(), mode, problem);
        ASSERT_TRUE(file) << static_cast<int>(mode);
        int found = 0;
        EXPECT_FALSE(AnyInheritable(path, found)) << static_cast<int>(mode);
        // Exactly one must be found. With none, the check above would have passed without looking
        // at the open file; more than one would mean that an earlier pass's file is still open.
        EXPECT_EQ(found, 1) << static_cast<int>(mode);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace scholing
