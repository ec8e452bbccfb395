/*
 * Loads shared libraries with dlopen and finds their functions with dlsym; a null library gives
 * null.
 */
#include "base/SystemLibrary.h"

#include <dlfcn.h>

namespace scholing {

void* LoadSystemLibrary(const char* name) noexcept
{
    return dlopen(name, RTLD_NOW | RTLD_LOCAL);
}

void* SystemLibraryFunction(void* library, const char* name) noexcept
{
    return library ? dlsym(library, name) : nullptr;
}

}  // namespace scholing
