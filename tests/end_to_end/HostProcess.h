#pragma once
// Runs scholing-host (the one beside this test program) as a separate process, as a person
// would from a shell, with the environment of the test program.

#include <string>
#include <vector>

namespace scholing::test {

struct HostRun {
    int exitCode = -1;
    std::vector<std::string> output;  // the lines it printed, line ends removed
};

// Its output goes through a file in scratchDirectory.
HostRun RunHost(const std::vector<std::string>& arguments, const std::string& scratchDirectory);

// The scholing-host beside this test program.
std::string HostProgramPath();

// For this program and the child processes started afterwards.
void SetEnvironment(const std::string& name, const std::string& value);

}  // namespace scholing::test
