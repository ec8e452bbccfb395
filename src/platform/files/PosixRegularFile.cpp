/*
 * Opens regular files on POSIX and refuses whatever else a path may name. Open first gets a
 * descriptor without blocking or truncating, then checks with fstat what it really holds, and only
 * then empties the file for Replace. Checking the descriptor rather than the path means the file
 * examined is the file used. The RegularFile owns the descriptor until its destructor closes it.
 */
#include "base/RegularFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scholing {

std::unique_ptr<RegularFile> RegularFile::Open(const std::string& path, Mode mode, FileProblem& problem)
{
    const int access = mode == Mode::Read     ? O_RDONLY
                       : mode == Mode::Append ? O_WRONLY | O_CREAT | O_APPEND
                                              : O_WRONLY | O_CREAT;
    // Without O_NONBLOCK, opening a FIFO would wait for the other end. Truncation is left out here
    // so that nothing is cut before the type is known.
    const int fd = open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        // Opened for writing, a folder gives EISDIR, and a FIFO nobody reads ENXIO.
        problem = errno == ENOENT || errno == ENOTDIR  ? FileProblem::Missing
                  : errno == EISDIR || errno == ENXIO ? FileProblem::NotRegular
                                                      : FileProblem::Unreadable;
        return nullptr;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        problem = FileProblem::Unreadable;
    } else if (!S_ISREG(status.st_mode)) {
        // A regular file goes back to blocking mode before use. The size handed on below is the
        // one fstat saw, before Replace empties the file.
        problem = FileProblem::NotRegular;
    } else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
               (mode == Mode::Replace && ftruncate(fd, 0) != 0)) {
        problem = FileProblem::Unreadable;
    } else {
        problem = FileProblem::None;
        return std::unique_ptr<RegularFile>(new RegularFile(fd, static_cast<std::uint64_t>(status.st_size)));
    }
    close(fd);
    return nullptr;
}

RegularFile::~RegularFile()
{
    close(static_cast<int>(handle_));
}

// Gives the bytes read, possibly fewer than size, 0 at the end of the file and -1 on failure; a
// call interrupted by a signal is repeated.
std::ptrdiff_t RegularFile::Read(char* buffer, std::size_t size)
{
    ssize_t got = 0;
    while ((got = read(static_cast<int>(handle_), buffer, size)) < 0 && errno == EINTR) {
    }
    return got;
}

// write may take only part of the bytes, so the loop goes on from done. On failure the part
// already written stays in the file.
bool RegularFile::Write(const std::string& bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = write(static_cast<int>(handle_), bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace scholing
