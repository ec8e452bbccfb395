#pragma once
// The shell and process services of Windows. Documents open through ShellExecuteEx without any
// message of the shell's own; programs start through CreateProcess with the application name
// given, so the path is never searched for.
//
// The system calculator is the Windows folder's "\Calc.exe" and then its "\System32\Calc.exe"
// (both attempts are made, a failed one is silent); the euro calculator is the current
// directory's "\Calculator.exe", opened with the shell.

#include "environment/Shell.h"

namespace scholing {

class Win32Shell final : public Shell {
public:
    void OpenDocument(const std::string& verb, const std::string& path) override;
    bool StartProgram(const std::string& path) override;
    bool MakeTopmost(const std::string& windowClass) override;
    void StartSystemCalculator() override;
    void StartEuroCalculator() override;

    std::string ExecutableFolder() override;
    // As GetWindowsDirectory reports it into room for 199 characters with the terminating zero.
    std::string WindowsFolder() override;
    std::string CurrentDirectory() override;
    char PathSeparator() const override { return '\\'; }
};

// The calculators as this system has them, through any shell (tests pass their own).
void StartWindowsCalculator(Shell& shell);
void StartCurrentDirectoryCalculator(Shell& shell);

}  // namespace scholing
