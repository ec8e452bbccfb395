#pragma once
// A library of the system loaded at run time, so that a build needs nothing installed for a
// feature that is not used: the ODBC driver manager is loaded only when an alias names a
// server. On Windows the library is taken from the system folder only, never from the host's
// folder. The operating system's side is in src/platform/files.

namespace scholing {

// The library of that name ("libodbc.so.2", "odbc32.dll"), loaded once and kept for the life
// of the process; null when it is not there.
void* LoadSystemLibrary(const char* name) noexcept;
// The address of the function of that name; null when the library or the function is missing.
void* SystemLibraryFunction(void* library, const char* name) noexcept;

}  // namespace scholing
