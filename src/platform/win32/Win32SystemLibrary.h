#pragma once
// A library of the system that is not one of its KnownDLLs, loaded from the system folder only.
// Loaded by name, Windows would look in the host program's folder first, and a file of that
// name there would run inside the host.

#include "platform/win32/Win32Api.h"

namespace scholing {

// The library of that name ("oleacc.dll") from the system folder; null when it is not there.
// It stays loaded for the life of the process.
HMODULE LoadSystemLibrary(const wchar_t* name) noexcept;

// The function of that name in library, as the function pointer type Function; null when the
// library or the function is missing.
template <class Function>
Function SystemFunction(HMODULE library, const char* name) noexcept
{
    if (!library) return nullptr;
    // Through the function type without arguments, which converts to any other without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

}  // namespace scholing
