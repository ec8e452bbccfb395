#pragma once
// The shell and process services of Windows. Documents open through ShellExecuteEx without any
// message of the shell's own; programs start through CreateProcess with the application name
// given, so the path is never searched for.

#include "environment/Shell.h"

namespace scholing {

class Win32Shell final : public Shell {
public:
    void OpenDocument(const std::string& verb, const std::string& path) override;
    bool StartProgram(const std::string& path) override;
    bool MakeTopmost(const std::string& windowClass) override;

    std::string ExecutableFolder() override;
    // As GetWindowsDirectory reports it into room for 199 characters with the terminating zero.
    std::string WindowsFolder() override;
    std::string CurrentDirectory() override;
};

}  // namespace scholing
