/*
 * Runs a window of the library in a forked child and drives it over a Unix socket pair, one line
 * per step. Step sends a line and gathers the answer up to "done"; in the child, CallServer reads
 * the line, plays it and writes back the boxes, any failure and the window's state. Both
 * directions use newline as the separator, so texts are escaped on the way out and restored on
 * arrival. Ending goes through End, which collects the child's exit status, forgets the socket and
 * marks the object as gone. The set of open test ends is shared by all CallProcess objects so that
 * later children can close them.
 */
#include "reliability/CallProcess.h"

#ifndef _WIN32

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>
#include <stdexcept>
#include <thread>

#include "Hoofd/HoofdFixture.h"
#include "TestEnvironment.h"
#include "forms/Playback.h"
#include "tablestore/AliasRegistry.h"
#include "tablestore/Database.h"

namespace scholing {

// The child writes these names and StateNamed reads them back, so both sides of the protocol
// depend on this spelling.
const char* StateName(DataSetState state)
{
    switch (state) {
    case DataSetState::Inactive: return "inactive";
    case DataSetState::Browse: return "browse";
    case DataSetState::Edit: return "edit";
    case DataSetState::Insert: return "insert";
    case DataSetState::SetKey: return "setkey";
    case DataSetState::CalcFields: return "calcfields";
    }
    return "?";
}

namespace {

constexpr int TaxpayerId = 1;

// The test's ends of every child's pair: a child closes the others' so that each child's
// end of file comes from the test alone.
std::set<int>& TestEnds()
{
    // Fork copies the set, so a child sees the ends that were open when it was made.
    static std::set<int> ends;
    return ends;
}

// Doubling the backslash keeps the coding reversible: a backslash followed by the letter n in the
// text goes out as two backslashes and n, and so isn't taken for a newline on arrival.
std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '\\') escaped += "\\\\";
        else if (c == '\n') escaped += "\\n";
        else escaped += c;
    }
    return escaped;
}

std::string Unescaped(const std::string& text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            // The index moves on in the condition, so text[i] in the other branch is already the
            // character after the backslash. A single backslash at the very end is kept as it is.
            plain += text[++i] == 'n' ? '\n' : text[i];
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// Repeats until the whole text is out, as send may take part of it. MSG_NOSIGNAL turns a write to
// a closed peer into a false return instead of a SIGPIPE that would end the process. Empty text
// sends nothing and succeeds, which End("") relies on.
bool SendAll(int socket, const std::string& text)
{
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t n = send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

DataSetState StateNamed(const std::string& name)
{
    for (DataSetState s : {DataSetState::Browse, DataSetState::Edit, DataSetState::Insert, DataSetState::SetKey,
                           DataSetState::CalcFields}) {
        if (name == StateName(s)) return s;
    }
    // Covers "inactive" itself as well as a name that isn't known.
    return DataSetState::Inactive;
}

// The child's side: one library, its calls driven line by line.
class CallServer {
public:
    // The session makes a household of its own in folder, behind the alias in the child's own
    // alias file; the alias then names the shared household, as the test's alias file does.
    CallServer(const std::string& folder, const std::string& sharedAliases, int socket)
        : session_(folder), socket_(socket)
    {
        // Runs after session_ is built, so this registration replaces the alias the session made
        // for its own household.
        const auto shared = DescribeAlias(sharedAliases, TDataModule1::Alias);
        if (!shared) throw std::runtime_error("no shared household");
        if (shared->type == "ODBC") {
            RegisterServerAlias(HouseholdDatabase::AliasFile(), TDataModule1::Alias, shared->connection, shared->passwordFile);
        } else {
            RegisterAlias(HouseholdDatabase::AliasFile(), TDataModule1::Alias, shared->path);
        }
        session_.session.SetBusyTimeout(CallProcess::BusyTimeoutMilliseconds);
    }

    // Serves until told to end or die, or the test's end goes.
    void Serve()
    {
        // Holds what was read but not yet performed: a read may bring half a line or several at
        // once.
        std::string received;
        char buffer[4096];
        for (;;) {
            const std::size_t end = received.find('\n');
            if (end == std::string::npos) {
                const ssize_t n = read(socket_, buffer, sizeof buffer);
                if (n <= 0) return;
                received.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            const std::string line = received.substr(0, end);
            received.erase(0, end + 1);
            // Leaves without running destructors, while "end" returns, so the session is torn down
            // before the process exits.
            if (line == "die") _exit(0);
            if (line == "end") return;
            if (!SendAll(socket_, Perform(line))) return;
        }
    }

private:
    std::string Perform(const std::string& line)
    {
        std::string failure;
        bool skipped = false;
        try {
            if (line.rfind("open ", 0) == 0) {
                Open(std::stoi(line.substr(5)));
            } else if (Fits(line)) {
                Play(line);
            } else {
                skipped = true;
            }
        } catch (const std::exception& error) {
            // A line that can't be played is reported, and the child goes on to the next one.
            failure = error.what();
        }
        std::string report;
        for (const std::string& text : session_.MessageTexts()) report += "box " + Escaped(text) + "\n";
        // Cleared so that a box appears in the report of the step that showed it and not again in
        // the next.
        session_.backend.ClearMessageBoxes();
        if (!failure.empty()) report += "failed " + Escaped(failure) + "\n";
        if (skipped) report += "skipped\n";
        return report + StateLine() + "done\n";
    }

    void Open(int aangeverNr)
    {
        if (session_.window && session_.window->IsShown()) throw std::runtime_error("a call is still open");
        session_.window.reset();
        session_.Open(aangeverNr, TaxpayerId);
    }

    // A click on a control the window does not show, a page's tab aside, is no user's: the
    // line is skipped, as a page that did not open leaves its edits unseen.
    bool Fits(const std::string& line) const
    {
        if (line.rfind("click ", 0) != 0 || !session_.window) return true;
        // A name that finds no control counts as fitting, and so does a click without a window:
        // Play then handles the line, and without a window it throws "no call is open".
        const auto* control = dynamic_cast<const Control*>(session_.window->FindComponent(line.substr(6)));
        return !control || dynamic_cast<const TabSheet*>(control) || control->Showing();
    }

    void Play(const std::string& line)
    {
        if (!session_.window) throw std::runtime_error("no call is open");
        Playback playback = Playback::FromText(line);
        for (const PlaybackStep& step : playback.Steps()) {
            // The boxes are the backend's here, as no script is the application's.
            if (step.kind == PlaybackStep::Kind::Answer) session_.backend.QueueAnswer(step.answer);
            // As the modal loop plays a line: what escapes it is the window's error handler's.
            session_.application.Dispatch([&] { playback.Step(*session_.window); });
        }
    }

    std::string StateLine()
    {
        Table& lines = session_.dataModule.Tbl_Pga_Scholing;
        const DataSetState state = lines.State();
        std::string nr = "-";
        if ((state == DataSetState::Browse || state == DataSetState::Edit) && !lines.IsEmpty()) {
            nr = std::to_string(lines.FieldByName("NR").AsInteger());
        }
        const bool shown = session_.window && session_.window->IsShown();
        return "state " + nr + " " + StateName(state) + " " + (lines.Active() && lines.Modified() ? "1" : "0") + " " +
               (shown ? "1" : "0") + "\n";
    }

    HoofdSession session_;
    int socket_;
};

CallState ParseState(const std::string& text)
{
    char nr[32] = {};
    char lines[32] = {};
    int modified = 0;
    int shown = 0;
    CallState state;
    if (std::sscanf(text.c_str(), "%31s %31s %d %d", nr, lines, &modified, &shown) != 4) return state;
    if (nr[0] != '-') state.lineNr = std::atoi(nr);
    state.lines = StateNamed(lines);
    state.modified = modified != 0;
    state.shown = shown != 0;
    return state;
}

// Waits for the child to end, up to the step's time; nothing when it did not.
std::optional<int> Reaped(pid_t pid)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(CallProcess::StepTimeoutMilliseconds);
    int status = 0;
    // WNOHANG returns 0 while the child still runs, so this polls every millisecond instead of
    // blocking on a child that hangs.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return status;
}

std::string Described(const std::optional<int>& status)
{
    if (!status) return "the call's process stopped answering";
    if (WIFSIGNALED(*status)) return "the call's process died of signal " + std::to_string(WTERMSIG(*status));
    return "the call's process ended with " + std::to_string(WEXITSTATUS(*status));
}

}  // namespace

CallProcess::CallProcess(const std::string& folder)
{
    // Taken before the fork, as the child then points SCHOLING_ALIASES at a file of its own.
    const std::string sharedAliases = HouseholdDatabase::AliasFile();
    int pair[2];
    // On failure here or in fork, pid_ stays -1: Started() is false and Step reports that the
    // process is gone.
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return;
    // Output still buffered would be copied into the child and could be written twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // If the child kept a copy of the test's end, its read would not see end of file when the
        // test closes the socket.
        close(pair[0]);
        for (int other : TestEnds()) close(other);
        // The shared alias file keeps naming the household the test made.
        SetEnvironment("SCHOLING_ALIASES", folder + "/aliases-" + std::to_string(getpid()) + ".ini");
        try {
            // The server is a temporary, so its session is destroyed at the end of this statement,
            // before _exit.
            CallServer(folder, sharedAliases, pair[1]).Serve();
        } catch (...) {
            // An exception must not unwind into the test code that the fork copied. The next Step
            // then reports that the process ended with 3.
            _exit(3);
        }
        _exit(0);
    }
    // With the child's end closed here, read returns 0 once the child is gone.
    close(pair[1]);
    if (pid < 0) {
        close(pair[0]);
        return;
    }
    pid_ = pid;
    socket_ = pair[0];
    TestEnds().insert(socket_);
}

CallProcess::~CallProcess()
{
    End("end\n");
}

std::optional<int> CallProcess::End(const char* command)
{
    // Makes a second call harmless, such as the destructor's after Die.
    if (pid_ <= 0) return std::nullopt;
    SendAll(socket_, command);
    const std::optional<int> status = Reaped(pid_);
    if (!status) {
        // The second waitpid blocks until the killed child is collected, so no zombie is left.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    // Removed before the close, since the system may give the same number to another descriptor.
    TestEnds().erase(socket_);
    close(socket_);
    pid_ = -1;
    return status;
}

bool CallProcess::Die()
{
    // An end in time counts whatever its exit status; a child that was already gone gives false.
    return End("die\n").has_value();
}

StepReport CallProcess::Step(const std::string& line)
{
    StepReport report;
    if (pid_ <= 0) {
        report.failure = "the call's process is gone";
        return report;
    }
    if (!SendAll(socket_, line + "\n")) {
        // The empty command sends nothing: the child has closed its end, so what remains is to
        // collect its status.
        report.failure = Described(End(""));
        return report;
    }
    // One deadline for the whole report, so a child that sends line after line can't extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StepTimeoutMilliseconds);
    for (;;) {
        std::size_t end;
        // Complete lines are used up before more is read; a partial one stays in received_ until
        // its rest arrives.
        while ((end = received_.find('\n')) != std::string::npos) {
            const std::string reported = received_.substr(0, end);
            received_.erase(0, end + 1);
            if (reported == "done") {
                report.answered = true;
                return report;
            }
            if (reported.rfind("box ", 0) == 0) report.boxes.push_back(Unescaped(reported.substr(4)));
            if (reported.rfind("failed ", 0) == 0) report.failure = Unescaped(reported.substr(7));
            if (reported.rfind("state ", 0) == 0) report.state = ParseState(reported.substr(6));
            if (reported == "skipped") report.skipped = true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd waiting{socket_, POLLIN, 0};
        if (left <= 0 || poll(&waiting, 1, static_cast<int>(left)) == 0) {
            report.failure = "no answer within " + std::to_string(StepTimeoutMilliseconds) + " ms to: " + line;
            return report;
        }
        char buffer[4096];
        const ssize_t n = read(socket_, buffer, sizeof buffer);
        if (n <= 0) {
            report.failure = Described(End(""));
            return report;
        }
        received_.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace scholing

#endif
