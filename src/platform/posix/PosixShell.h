#pragma once
// The shell outside Windows. Documents open with /usr/bin/xdg-open, which knows only the one
// verb "open"; programs start detached from the library's process (their own session, the
// standard streams on /dev/null) so the host never waits for them or collects them. There is
// no Windows folder, and no window of another program is known here.
//
// The system calculator is the first desktop calculator that is installed, tried by full path
// in this order: /usr/bin/gnome-calculator, /usr/bin/kcalc, /usr/bin/mate-calc,
// /usr/bin/galculator, /usr/bin/qalculate-gtk, /usr/bin/xcalc. The euro calculator is the
// current directory's "Calculator" program, if it is there and executable.

#include "environment/Shell.h"

namespace scholing {

class PosixShell final : public Shell {
public:
    void OpenDocument(const std::string& verb, const std::string& path) override;
    bool StartProgram(const std::string& path) override;
    bool MakeTopmost(const std::string& windowClass) override;
    void StartSystemCalculator() override;
    void StartEuroCalculator() override;

    std::string ExecutableFolder() override;
    std::string WindowsFolder() override;
    std::string CurrentDirectory() override;
    char PathSeparator() const override { return '/'; }
};

// The calculators as this system has them, through any shell (tests pass their own).
void StartDesktopCalculator(Shell& shell);
void StartCurrentDirectoryCalculator(Shell& shell);

}  // namespace scholing
