#pragma once
// The functions of a library of the system (base/SystemLibrary.h, loaded from the system folder
// only), each as its own function pointer type.

#include "base/SystemLibrary.h"
#include "platform/win32/Win32Api.h"

namespace scholing {

// The function of that name in library, as the function pointer type Function; null when the
// library or the function is missing.
template <class Function>
Function SystemFunction(void* library, const char* name) noexcept
{
    if (!library) return nullptr;
    // Through the function type without arguments, which converts to any other without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(static_cast<HMODULE>(library), name)));
}

}  // namespace scholing
