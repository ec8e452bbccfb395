#pragma once
// What a name may stand for where the library reads or writes a file, and that is no file to
// read: a FIFO nobody writes to, the endless devices, a folder, a file past the size limit;
// beside them a file saved with a byte-order mark and a plain one. And a way to try a reader
// on each that gives up on one that hangs, so that a failing case fails instead of waiting.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#ifdef _WIN32
// The kernel's part only: this header joins other files in one unit, whose names the
// windowing headers' macros (DrawText) would rename.
#include <windef.h>
#include <winbase.h>

#include <future>
#else
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "reliability/ReportingChild.h"
#endif

#include "TestFiles.h"
#include "base/FileBytes.h"

namespace scholing::test {

enum class Hostile { Fifo, Zero, Random, Folder, Oversize, ByteOrderMark, Plain };

inline constexpr Hostile AllHostile[] = {Hostile::Fifo,     Hostile::Zero,          Hostile::Random, Hostile::Folder,
                                         Hostile::Oversize, Hostile::ByteOrderMark, Hostile::Plain};

// What the message that refuses the file says after its name; nothing for the two that are read.
inline const char* HostileRefusal(Hostile file)
{
    switch (file) {
    case Hostile::Fifo:
    case Hostile::Zero:
    case Hostile::Random:
    case Hostile::Folder: return "is geen gewoon bestand";
    case Hostile::Oversize: return "is groter dan 16 MB";
    case Hostile::ByteOrderMark:
    case Hostile::Plain: break;
    }
    return nullptr;
}

inline const char* HostileName(Hostile file)
{
    switch (file) {
    case Hostile::Fifo: return "a FIFO";
    case Hostile::Zero: return "/dev/zero";
    case Hostile::Random: return "/dev/urandom";
    case Hostile::Folder: return "a folder";
    case Hostile::Oversize: return "a file past the limit";
    case Hostile::ByteOrderMark: return "a file with a byte-order mark";
    case Hostile::Plain: return "a plain file";
    }
    return "?";
}

class HostileFiles {
public:
    // The file with a byte-order mark and the plain one hold text.
    explicit HostileFiles(const std::string& text) : folder_(UniqueDirectory("scholing-hostile"))
    {
        const std::filesystem::path folder(folder_);
        std::ofstream(folder / "bom.txt", std::ios::binary) << "\xEF\xBB\xBF" << text;
        std::ofstream(folder / "plain.txt", std::ios::binary) << text;
        std::ofstream(folder / "oversize.txt", std::ios::binary) << text;
        // Sparse: no disk space goes to it.
        std::filesystem::resize_file(folder / "oversize.txt", MaxFileBytes + 1);
        std::filesystem::create_directory(folder / "folder");
#ifdef _WIN32
        // A named pipe whose server never writes. Its one instance serves the first reader;
        // the others find it busy.
        pipe_ = CreateNamedPipeA(PipeName().c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr);
#else
        mkfifo((folder / "fifo").c_str(), 0600);
#endif
    }
    ~HostileFiles()
    {
#ifdef _WIN32
        CloseHandle(pipe_);
#endif
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    HostileFiles(const HostileFiles&) = delete;
    HostileFiles& operator=(const HostileFiles&) = delete;

    std::string Path(Hostile file) const
    {
        const std::filesystem::path folder(folder_);
        switch (file) {
#ifdef _WIN32
        // The tests run under Wine, which shows the Unix devices below Z:.
        case Hostile::Fifo: return PipeName();
        case Hostile::Zero: return "Z:\\dev\\zero";
        case Hostile::Random: return "Z:\\dev\\urandom";
#else
        case Hostile::Fifo: return (folder / "fifo").string();
        case Hostile::Zero: return "/dev/zero";
        case Hostile::Random: return "/dev/urandom";
#endif
        case Hostile::Folder: return (folder / "folder").string();
        case Hostile::Oversize: return (folder / "oversize.txt").string();
        case Hostile::ByteOrderMark: return (folder / "bom.txt").string();
        case Hostile::Plain: return (folder / "plain.txt").string();
        }
        return {};
    }

private:
#ifdef _WIN32
    std::string PipeName() const { return "\\\\.\\pipe\\" + std::filesystem::path(folder_).filename().string(); }

    HANDLE pipe_;
#endif
    std::string folder_;
};

constexpr auto HostileTimeLimit = std::chrono::seconds(10);

#ifdef _WIN32

// What work returned, or nothing when it raised. One that does not return within the limit
// ends the test program with a failure, for its thread cannot be stopped.
inline std::optional<std::string> ReturnsWithinLimit(const std::function<std::string()>& work)
{
    auto result = std::async(std::launch::async, [&]() -> std::optional<std::string> {
        try {
            return work();
        } catch (...) {
            return std::nullopt;
        }
    });
    if (result.wait_for(HostileTimeLimit) == std::future_status::ready) return result.get();
    std::fprintf(stderr, "a reader of a hostile file did not return within the limit\n");
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 1);
    return std::nullopt;
}

#else

// What work returned, run in a child process of its own; nothing when the child did not return
// within the limit (it is then killed), raised or died. The child may take no more than 256 MB
// of memory beyond what it starts with, so that a reader filling memory soon stops.
inline std::optional<std::string> ReturnsWithinLimit(const std::function<std::string()>& work)
{
    const ReportingChild child = ForkReporting([&](int reportEnd) {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmData:", 0) != 0) continue;
            rlimit limit{};
            getrlimit(RLIMIT_DATA, &limit);
            limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, std::stoull(line.substr(7)) * 1024 + (256u << 20));
            setrlimit(RLIMIT_DATA, &limit);
        }
        std::string report;
        try {
            report = "=" + work();
        } catch (...) {
            _exit(1);
        }
        for (std::size_t done = 0; done < report.size();) {
            const ssize_t written = write(reportEnd, report.data() + done, report.size() - done);
            if (written <= 0) _exit(1);
            done += static_cast<std::size_t>(written);
        }
    });
    if (child.pid < 0) return std::nullopt;
    std::string report;
    const auto deadline = std::chrono::steady_clock::now() + HostileTimeLimit;
    for (bool open = true; open;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{child.reports, POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&wait, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            kill(child.pid, SIGKILL);
            report.clear();
            break;
        }
        char buffer[4096];
        const ssize_t got = read(child.reports, buffer, sizeof buffer);
        open = got > 0;
        if (open) report.append(buffer, static_cast<std::size_t>(got));
    }
    close(child.reports);
    int status = 0;
    waitpid(child.pid, &status, 0);
    if (report.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return report.substr(1);
}

#endif

}  // namespace scholing::test
