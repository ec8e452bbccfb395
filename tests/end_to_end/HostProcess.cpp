/*
 * Runs the host program and waits for its end, with one Spawn for Windows and one for POSIX
 * systems behind the same RunHost. Standard output goes to a file in the scratch directory, which
 * RunHost reads into lines and removes once the process has ended. The program is looked up beside
 * the running executable, so the working directory does not matter. Children inherit this
 * program's environment, which is why SetEnvironment has to be called before a run.
 */
#include "end_to_end/HostProcess.h"
#include "TestFiles.h"

#include <filesystem>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

extern char** environ;
#endif

namespace scholing::test {

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32

fs::path HostProgram()
{
    char buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    return fs::path(std::string(buffer, length)).parent_path() / "scholing-host.exe";
}

// Quoting for the C run-time's parsing of a command line; our arguments hold no quotes.
std::string CommandLine(const fs::path& program, const std::vector<std::string>& arguments)
{
    std::string line = "\"" + program.string() + "\"";
    for (const std::string& argument : arguments) line += " \"" + argument + "\"";
    return line;
}

int Spawn(const fs::path& program, const std::vector<std::string>& arguments, const fs::path& output)
{
    // The handle must be inheritable, and CreateProcess told to inherit, or the child could not
    // write to the file.
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE file = CreateFileA(output.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + output.string());
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // This flag replaces all three standard handles, so input and errors are passed on explicitly
    // while output alone is redirected.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = file;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    std::string line = CommandLine(program, arguments);
    const BOOL started =
        CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    // The child has its own copy by now. This one is closed on both paths, before the throw as
    // well, so that the file can be removed later.
    CloseHandle(file);
    if (!started) throw std::runtime_error("cannot start " + program.string());
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}

#else

fs::path HostProgram()
{
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0) throw std::runtime_error("cannot find the test program");
    return fs::path(std::string(buffer, static_cast<std::size_t>(length))).parent_path() / "scholing-host";
}

int Spawn(const fs::path& program, const std::vector<std::string>& arguments, const fs::path& output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output is redirected; the host's errors still appear among the test program's
    // own.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // The error number is the return value, not errno.
    const int failure = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure) throw std::runtime_error("cannot start " + program.string());
    int status = 0;
    // A signal may interrupt the wait while the child still runs, so only other errors count as
    // losing it.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("lost " + program.string());
    }
    // Follows the shells' habit for a process ended by a signal: signal 9 gives 128 + 9 = 137,
    // which sets it apart from the small codes the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

#endif

}  // namespace

HostRun RunHost(const std::vector<std::string>& arguments, const std::string& scratchDirectory)
{
    const fs::path output = fs::path(scratchDirectory) / "host-output.txt";
    HostRun run;
    run.exitCode = Spawn(HostProgram(), arguments, output);
    run.output = ReadLines(output);
    // The lines are already read, so a failing removal is ignored rather than thrown.
    std::error_code ignored;
    fs::remove(output, ignored);
    return run;
}

std::string HostProgramPath()
{
    return HostProgram().string();
}

void SetEnvironment(const std::string& name, const std::string& value)
{
#ifdef _WIN32
    // The run-time's copy for getenv in this program, the system's for CreateProcess.
    _putenv_s(name.c_str(), value.c_str());
    SetEnvironmentVariableA(name.c_str(), value.c_str());
#else
    // The 1 overwrites an existing value, which a later session in the same program relies on.
    setenv(name.c_str(), value.c_str(), 1);
#endif
}

}  // namespace scholing::test
