/*
 * Loads the library, looks up its single entry and keeps both for the life of the object. On
 * Windows the entry is found by ordinal and called through the register-passing helper; elsewhere
 * it is found by name and called as an ordinary function pointer. Either way a failed load or
 * lookup throws from the constructor, so Call can count on a usable entry.
 */
#include "ScholingLibraryHandle.h"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>

#include "RegisterCall.h"
#else
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#endif

namespace {

#ifndef _WIN32
// For an executable at /opt/app/host this gives /opt/app/ followed by name. If the link cannot be
// read, the bare name is returned and dlopen applies its own search.
std::string BesideExecutable(const std::string& name)
{
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return name;
    std::string path(buffer, static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1) + name;
}

using Entry = void (*)(std::int32_t, std::int32_t, std::uintptr_t, const HostPlacementRecord*, std::int32_t*);
#endif

}  // namespace

#ifdef _WIN32

ScholingLibraryHandle::ScholingLibraryHandle(const std::string& path)
{
    // LoadLibrary looks in the executable's folder first.
    HMODULE module = LoadLibraryA(path.empty() ? "Scholing.dll" : path.c_str());
    if (!module) throw std::runtime_error("cannot load " + (path.empty() ? std::string("Scholing.dll") : path));
    module_ = module;
    // MAKEINTRESOURCEA passes the number 1 in place of a name, so the export's position matters
    // here and its spelling does not.
    entry_ = reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(1)));
    if (!entry_) throw std::runtime_error("the library has no export at ordinal 1");
}

ScholingLibraryHandle::~ScholingLibraryHandle()
{
    FreeLibrary(static_cast<HMODULE>(module_));
}

std::int32_t ScholingLibraryHandle::Call(std::int32_t aangeverNr, std::int32_t belastingplichtigeId,
                                         std::uintptr_t hostWindowHandle, const HostPlacementRecord& placement)
{
    // Starts at 0, which is what the caller gets if the library writes no result.
    std::int32_t result = 0;
    // Zeroes the structure, so EBX, ESI, EDI and EBP hold 0 when the library is entered.
    RegisterCall call{};
    call.function = entry_;
    call.aangeverNr = aangeverNr;
    call.belastingplichtigeId = belastingplichtigeId;
    call.hostWindowHandle = static_cast<std::uint32_t>(hostWindowHandle);
    call.placement = &placement;
    call.result = &result;
    CallRegisterConvention(&call);
    return result;
}

#else

ScholingLibraryHandle::ScholingLibraryHandle(const std::string& path)
{
    const std::string file = path.empty() ? BesideExecutable("libScholing.so") : path;
    // RTLD_NOW makes unresolved symbols fail here and not during a later call; RTLD_LOCAL keeps
    // the library's symbols out of the lookup for libraries loaded afterwards.
    module_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module_) throw std::runtime_error(dlerror());
    entry_ = dlsym(module_, "GetPga_Scholings");
    if (!entry_) throw std::runtime_error("the library does not export GetPga_Scholings");
}

ScholingLibraryHandle::~ScholingLibraryHandle()
{
    dlclose(module_);
}

std::int32_t ScholingLibraryHandle::Call(std::int32_t aangeverNr, std::int32_t belastingplichtigeId,
                                         std::uintptr_t hostWindowHandle, const HostPlacementRecord& placement)
{
    std::int32_t result = 0;
    // The cast is unchecked, so Entry must match the exported function's parameters exactly.
    reinterpret_cast<Entry>(entry_)(aangeverNr, belastingplichtigeId, hostWindowHandle, &placement, &result);
    return result;
}

#endif
