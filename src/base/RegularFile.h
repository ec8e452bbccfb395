#pragma once
// A regular file opened by a name the user or the environment gives. A name may stand for a
// FIFO, a device or a folder: the open never waits on one (a FIFO with nobody at its other end
// would block it) and refuses it, so that nothing hangs on a FIFO, fills memory from /dev/zero
// or spins on /dev/urandom. No program the library starts inherits the file. The operating
// system's side is in src/platform/files.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace scholing {

// Why a file was not opened or read.
enum class FileProblem { None, Missing, Unreadable, NotRegular, TooLarge };

class RegularFile {
public:
    enum class Mode {
        Read,
        Replace,  // for writing, created when missing, emptied once known to be a regular file
        Append,   // for writing at its end, created when missing
    };

    // Null when the file was not opened, and problem says why (never TooLarge).
    static std::unique_ptr<RegularFile> Open(const std::string& path, Mode mode, FileProblem& problem);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // The size when the file was opened.
    std::uint64_t Size() const { return size_; }
    // Up to size bytes into buffer; how many, 0 at the end, or -1 when reading failed.
    std::ptrdiff_t Read(char* buffer, std::size_t size);
    // False when not all of bytes reached the file.
    bool Write(const std::string& bytes);

private:
    RegularFile(std::intptr_t handle, std::uint64_t size) : handle_(handle), size_(size) {}

    std::intptr_t handle_;  // the descriptor or handle of the operating system
    std::uint64_t size_;
};

}  // namespace scholing
