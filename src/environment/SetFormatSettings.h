#pragma once

#include "base/FormatSettings.h"

namespace scholing {

// Puts the library's fixed conventions into settings: dates "dd-mm-yy" and "dd-mm-yyyy",
// decimal "," and thousands ".", date "-" and time ":" separators, the euro sign. The
// conversions given these settings follow them whatever the system's or the process's locale
// says; the process locale itself is left alone, since it belongs to the host.
void SetFormatSettings(FormatSettings& settings);

}  // namespace scholing
