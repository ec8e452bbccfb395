/*
 * Starts programs detached from the host and answers questions about folders. OpenDocument and
 * StartProgram both go through Spawn, which forks twice and learns over a pipe whether the program
 * was really executed. The two calculator functions at the end work on any Shell, and the methods
 * of PosixShell pass themselves to them.
 */
#include "platform/posix/PosixShell.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <limits.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/Errors.h"

namespace scholing {

namespace {

// Runs arguments[0] (a full path, never searched for) with the arguments, as a grandchild that
// init adopts. Returns whether the program was executed.
bool Spawn(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    // The pointers borrow the strings of arguments, which therefore must stay unchanged until
    // execv.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int report[2];
    // Close-on-exec matters here: a successful execv closes the grandchild's write end, which the
    // parent sees as end of file.
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);

    const pid_t child = fork();
    if (child == 0) {
        // Only async-signal-safe calls from here on: the host may run other threads.
        setsid();
        const pid_t grandChild = fork();
        // The middle process leaves at once, which orphans the grandchild; exit code 1 reports
        // that the second fork failed.
        if (grandChild != 0) _exit(grandChild < 0 ? 1 : 0);
        if (devNull >= 0) {
            // Descriptors made by dup2 do not inherit close-on-exec, so these stay open in the new
            // program.
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execv(argv[0], argv.data());
        const int error = errno;
        [[maybe_unused]] const ssize_t written = write(report[1], &error, sizeof error);
        _exit(127);
    }
    // While the parent held its own write end, the read below would never reach end of file.
    close(report[1]);
    if (devNull >= 0) close(devNull);
    if (child < 0) {
        close(report[0]);
        return false;
    }

    int status = 0;
    // Collects the middle process, so no zombie is left behind.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes without a word when execv succeeds; a failed one writes its errno.
    int error = 0;
    ssize_t got = 0;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    // An empty pipe alone is not enough: it also closes without a word when the second fork fails,
    // so the exit code must be 0 too.
    return got == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Folder(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

void PosixShell::OpenDocument(const std::string&, const std::string& path)
{
    Spawn({"/usr/bin/xdg-open", path});
}

bool PosixShell::StartProgram(const std::string& path)
{
    return Spawn({path});
}

bool PosixShell::MakeTopmost(const std::string&)
{
    return false;
}

void PosixShell::StartSystemCalculator()
{
    StartDesktopCalculator(*this);
}

void PosixShell::StartEuroCalculator()
{
    StartCurrentDirectoryCalculator(*this);
}

std::string PosixShell::ExecutableFolder()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink adds no terminating null and cuts a long path silently, so a completely filled
    // buffer counts as failure.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) {
        throw Error("Kan de map van het programma niet bepalen");
    }
    return Folder(std::string(buffer, static_cast<std::size_t>(length)));
}

std::string PosixShell::WindowsFolder()
{
    return {};
}

std::string PosixShell::CurrentDirectory()
{
    std::vector<char> buffer(PATH_MAX);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE means the buffer is too small, so it doubles and tries again; other errors throw.
        if (errno != ERANGE) throw Error("Kan de huidige map niet bepalen");
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

void StartDesktopCalculator(Shell& shell)
{
    for (const char* path : {"/usr/bin/gnome-calculator", "/usr/bin/kcalc", "/usr/bin/mate-calc",
                             "/usr/bin/galculator", "/usr/bin/qalculate-gtk", "/usr/bin/xcalc"}) {
        // A path that cannot be executed returns false, and the next one gets its turn.
        if (shell.StartProgram(path)) return;
    }
}

void StartCurrentDirectoryCalculator(Shell& shell)
{
    shell.StartProgram(shell.CurrentDirectory() + "/Calculator");
}

}  // namespace scholing
