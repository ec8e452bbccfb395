#pragma once

#include <cstdint>
#include <vector>

#include "forms/Image.h"

namespace scholing {

// The first image of an icon file (a palette image of 1, 4 or 8 bits with its transparency
// mask). Raises Error when the data is not such a file.
Image DecodeIconFile(const std::vector<std::uint8_t>& data);

}  // namespace scholing
