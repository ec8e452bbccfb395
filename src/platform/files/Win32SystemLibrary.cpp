#include "base/SystemLibrary.h"

#include <cstring>
#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace scholing {

void* LoadSystemLibrary(const char* name) noexcept
{
    if (const HMODULE library = LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) return library;
    // Windows before the update that brought the flag refuses it as a bad parameter: the full
    // path then, the library's own imports searched from its folder.
    if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    try {
        const std::string path = std::string(folder, length) + "\\" + name;
        return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    } catch (...) {
        return nullptr;
    }
}

void* SystemLibraryFunction(void* library, const char* name) noexcept
{
    if (!library) return nullptr;
    const FARPROC function = GetProcAddress(static_cast<HMODULE>(library), name);
    // A function's address as an object pointer, as dlsym gives it.
    void* address = nullptr;
    static_assert(sizeof address == sizeof function);
    std::memcpy(&address, &function, sizeof address);
    return address;
}

}  // namespace scholing
