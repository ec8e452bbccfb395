#pragma once
// The shell outside Windows. Documents open with /usr/bin/xdg-open, which knows only the one
// verb "open"; programs start detached from the library's process (their own session, the
// standard streams on /dev/null) so the host never waits for them or collects them. There is
// no Windows folder, and no window of another program is known here.

#include "environment/Shell.h"

namespace scholing {

class PosixShell final : public Shell {
public:
    void OpenDocument(const std::string& verb, const std::string& path) override;
    bool StartProgram(const std::string& path) override;
    bool MakeTopmost(const std::string& windowClass) override;

    std::string ExecutableFolder() override;
    std::string WindowsFolder() override;
    std::string CurrentDirectory() override;
};

}  // namespace scholing
