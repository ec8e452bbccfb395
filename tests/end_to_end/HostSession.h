#pragma once
// One household for an end-to-end test: a fresh folder with its own alias file, settings file,
// playback script and transcript, and the sample household that `scholing-host init` creates
// in it, or on a database of its own on the test server when the run is on one. Calls run
// scholing-host with a playback script and give back what it printed.

#include <memory>
#include <string>
#include <vector>

#include "TestServer.h"
#include "end_to_end/HostProcess.h"

namespace scholing::test {

class HostSession {
public:
    HostSession();
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    const std::string& Directory() const { return directory_; }
    std::string DataDirectory() const;

    // scholing-host init on the data folder, or on the server's database.
    HostRun Init();
    // scholing-host call for the taxpayer with the script's lines as playback; the transcript
    // starts empty.
    HostRun Call(int id, int declarant, const std::vector<std::string>& script);

    std::vector<std::string> Transcript() const;

private:
    std::string directory_;
    std::unique_ptr<ServerDatabase> server_;
};

// The line of a host's report that starts with table ("B_Totalen.DB:"); empty when none.
std::string ReportLine(const HostRun& run, const std::string& table);

}  // namespace scholing::test
