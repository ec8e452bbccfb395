/*
 * Opens regular files through the Win32 API and refuses folders, pipes and devices. Open gets a
 * handle without truncating, asks the handle itself what it refers to, and empties the file for
 * Replace only after that check. The handle is kept as an integer, which Native turns back for
 * each call, and belongs to the RegularFile until its destructor closes it.
 */
#include "base/RegularFile.h"

#include <algorithm>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace scholing {

namespace {

HANDLE Native(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

std::unique_ptr<RegularFile> RegularFile::Open(const std::string& path, Mode mode, FileProblem& problem)
{
    // Named as fopen names files (the ANSI code page), never inheritable. A folder opens too,
    // so that it is told apart from a file that is not there.
    const DWORD access = mode == Mode::Read     ? GENERIC_READ
                         : mode == Mode::Append ? FILE_APPEND_DATA | SYNCHRONIZE
                                                : GENERIC_WRITE;
    // FILE_READ_ATTRIBUTES lets a handle opened for writing still be queried below.
    // FILE_APPEND_DATA without the general write right makes each write land at the end of the
    // file. OPEN_ALWAYS creates a missing file but leaves an existing one's contents alone.
    const HANDLE file = CreateFileA(path.c_str(), access | FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    mode == Mode::Read ? OPEN_EXISTING : OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A named pipe whose every instance serves another client is a pipe all the same.
        problem = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileProblem::Missing
                  : error == ERROR_PIPE_BUSY                                     ? FileProblem::NotRegular
                                                                                 : FileProblem::Unreadable;
        return nullptr;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // The position of a fresh handle is 0, so SetEndOfFile cuts the file to nothing. The size
        // is taken before that.
        problem = FileProblem::NotRegular;
    } else if (!GetFileSizeEx(file, &size) || (mode == Mode::Replace && !SetEndOfFile(file))) {
        problem = FileProblem::Unreadable;
    } else {
        problem = FileProblem::None;
        return std::unique_ptr<RegularFile>(
            new RegularFile(reinterpret_cast<std::intptr_t>(file), static_cast<std::uint64_t>(size.QuadPart)));
    }
    // The refusals above end here, so the handle is closed once; on success the RegularFile has
    // taken it over.
    CloseHandle(file);
    return nullptr;
}

RegularFile::~RegularFile()
{
    CloseHandle(Native(handle_));
}

// ReadFile counts in 32 bits, so one call asks for at most 1 GiB and a larger request gets a short
// read. The result is 0 at the end of the file and -1 on failure.
std::ptrdiff_t RegularFile::Read(char* buffer, std::size_t size)
{
    DWORD got = 0;
    if (!ReadFile(Native(handle_), buffer, static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30)), &got, nullptr))
        return -1;
    return static_cast<std::ptrdiff_t>(got);
}

// Goes out in chunks of at most 1 MiB: 2.5 MiB takes at least three writes. A write that takes
// nothing counts as failure, which keeps the loop from running forever.
bool RegularFile::Write(const std::string& bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        if (!WriteFile(Native(handle_), bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

}  // namespace scholing
