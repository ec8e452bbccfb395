/*
 * Finds its own module through the address of its function and copies the named resource's bytes
 * out of it; a failed lookup or load gives an empty vector.
 */
#include "platform/win32/Win32LibraryResource.h"

#include "platform/win32/Win32Api.h"

namespace scholing {

std::vector<std::uint8_t> ReadWin32LibraryResource(const std::string& name)
{
    // The module of this function, not of the host's executable.
    HMODULE module = nullptr;
    // The module's reference count stays as it was, so no FreeLibrary has to follow.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&ReadWin32LibraryResource), &module)) {
        return {};
    }
    HRSRC resource = FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(10));  // RT_RCDATA
    if (!resource) return {};
    HGLOBAL loaded = LoadResource(module, resource);
    const DWORD size = SizeofResource(module, resource);
    const auto* bytes = static_cast<const std::uint8_t*>(loaded ? LockResource(loaded) : nullptr);
    if (!bytes) return {};
    return {bytes, bytes + size};
}

}  // namespace scholing
