#pragma once

#include "environment/Shell.h"

namespace scholing {

// Opens "Zor.chm" in the folder of the running executable with the shell's "Open". A missing
// file or viewer gives no message.
void OpenHelpFile(Shell& shell);

}  // namespace scholing
