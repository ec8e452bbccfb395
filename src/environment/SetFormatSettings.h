#pragma once

namespace scholing {

// Puts the library's fixed conventions in force: dates "dd-mm-yy" and "dd-mm-yyyy", decimal
// "," and thousands ".", date "-" and time ":" separators, the euro sign. Every conversion
// inside the library follows them, whatever the system's or the process's locale says; the
// process locale itself is left alone, since it belongs to the host.
void SetFormatSettings();

}  // namespace scholing
