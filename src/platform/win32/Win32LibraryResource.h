#pragma once
// The raw-data resources carried by the module that holds this code (the library itself when
// it is a DLL), for the code that wires them in, without the Windows headers.

#include <cstdint>
#include <string>
#include <vector>

namespace scholing {

// The bytes of the RCDATA resource of that name; empty when the module carries none.
std::vector<std::uint8_t> ReadWin32LibraryResource(const std::string& name);

}  // namespace scholing
