#pragma once
// A call of the library in a process of its own: a forked child holding one call's window on
// the headless backend over a household that other processes use too, taking its steps from
// the test one at a time and reporting each when it is done. POSIX only.
//
// Each step is one line to the child:
//   a playback line   key, type, click, answer, close, describe (forms/Playback.h)
//   open N            a new call for declarant N (the library stays, as in the host)
//   die               _exit at once: nothing closed, posted or written back
//   end               the child ends as a host that unloads the library
// and the child answers, except to die and end:
//   box TEXT          a message box shown during the step (\n and \\ escaped)
//   failed TEXT       the line could not be played
//   skipped           the line clicks a control the window does not show: not played
//   state NR LINES MODIFIED SHOWN   after the step: the stored line the window stands on
//                     ("-": none), the state of the lines' set, whether its row is modified,
//                     whether the window shows
//   done

#ifndef _WIN32

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "tablestore/Table.h"

namespace scholing {

// What the window holds after a step.
struct CallState {
    std::optional<int> lineNr;  // NR of the stored line the window stands on
    DataSetState lines = DataSetState::Inactive;
    bool modified = false;      // the lines' current row has changes not yet posted
    bool shown = false;
};

struct StepReport {
    bool answered = false;           // false: the child ended, or hung past the step's time
    std::string failure;             // why the line was not played, or why no answer came
    bool skipped = false;            // a click on a control the window does not show
    std::vector<std::string> boxes;  // the texts of the message boxes the step showed
    CallState state;
};

// "browse", "edit", "insert", ... as the reports name a state.
const char* StateName(DataSetState state);

class CallProcess {
public:
    // How long a statement waits for another process's lock in the child, and how long the
    // test waits for a step: a lock held past a step shows as a message, a wait past the
    // step's time as a hang, never as a test that waits for good.
    static constexpr int BusyTimeoutMilliseconds = 1000;
    static constexpr int StepTimeoutMilliseconds = 10 * BusyTimeoutMilliseconds;

    // Forks the child; its own files go into folder, the household is the one the test's alias
    // file names (made by the test's HouseholdDatabase before any child).
    explicit CallProcess(const std::string& folder);
    // A child still running is told to end, and killed when it does not.
    ~CallProcess();
    CallProcess(const CallProcess&) = delete;
    CallProcess& operator=(const CallProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    StepReport Step(const std::string& line);
    // Tells the child to die and waits for it; false when it did not end in time.
    bool Die();

private:
    // Sends command, waits for the child to end (killing it when it does not in time) and
    // returns its status; nothing when it had to be killed or was gone.
    std::optional<int> End(const char* command);

    pid_t pid_ = -1;
    int socket_ = -1;   // the test's end of the pair
    std::string received_;  // what came after the last full report
};

}  // namespace scholing

#endif
