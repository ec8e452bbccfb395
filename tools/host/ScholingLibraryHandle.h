#pragma once
// The library loaded at run time by file name, as a host loads it, and its one entry.

#include <cstdint>
#include <string>

struct HostPlacementRecord {
    std::int32_t left, top, unused3, unused4;
};

class ScholingLibraryHandle {
public:
    // Loads the named library; an empty name means the library beside this executable.
    explicit ScholingLibraryHandle(const std::string& path = {});
    ~ScholingLibraryHandle();
    ScholingLibraryHandle(const ScholingLibraryHandle&) = delete;
    ScholingLibraryHandle& operator=(const ScholingLibraryHandle&) = delete;

    // GetPga_Scholings with the platform's convention; returns what it left in the result.
    std::int32_t Call(std::int32_t aangeverNr, std::int32_t belastingplichtigeId, std::uintptr_t hostWindowHandle,
                      const HostPlacementRecord& placement);

private:
    void* module_ = nullptr;
    void* entry_ = nullptr;
};
