#pragma once
// A forked child that reports to the test through a pipe, for the parts that need a process
// of their own (killed, unprivileged, holding a lock).

#include <unistd.h>

#include <cstdio>
#include <functional>

namespace scholing {

struct ReportingChild {
    pid_t pid = -1;   // -1: the fork or the pipe failed
    int reports = -1; // the read end of what the child writes
};

// Runs body in the child with the write end; the child ends when body returns, if body did not
// end it itself.
inline ReportingChild ForkReporting(const std::function<void(int reportEnd)>& body)
{
    int ends[2];
    if (pipe(ends) != 0) return {};
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        body(ends[1]);
        _exit(0);
    }
    close(ends[1]);
    if (pid < 0) {
        close(ends[0]);
        return {};
    }
    return {pid, ends[0]};
}

}  // namespace scholing
