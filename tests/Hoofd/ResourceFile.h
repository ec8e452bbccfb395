#pragma once
// The library's resources as files beside the code: what the window reads where no DLL
// carries them. SCHOLING_PIJL_ICON names the icon file.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace scholing {

inline std::vector<std::uint8_t> ReadResourceFile(const std::string& name)
{
    if (name != "PIJL") return {};
    std::ifstream file(SCHOLING_PIJL_ICON, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace scholing
