#pragma once
// The library's raw-data resources where it is no DLL to carry them: compiled in from their
// files at build time.

#include <cstdint>
#include <string>
#include <vector>

namespace scholing {

// The bytes of the resource of that name; empty when there is none.
std::vector<std::uint8_t> ReadEmbeddedResource(const std::string& name);

}  // namespace scholing
