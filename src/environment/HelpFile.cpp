#include "environment/HelpFile.h"

namespace scholing {

void OpenHelpFile(Shell& shell)
{
    // Help is opened without a check or a message: not even a folder that cannot be told.
    try {
        shell.OpenDocument("Open", shell.ExecutableFolder() + shell.PathSeparator() + "Zor.chm");
    } catch (...) {
    }
}

}  // namespace scholing
