#pragma once
// PNG files without any library: 8-bit RGB, deflate with the fixed codes. Exact, small for
// window pictures, and the same bytes on every platform.

#include <string>

#include "forms/Image.h"

namespace scholing {

// The PNG file's bytes; transparent pixels are written as they are, without their alpha.
std::string EncodePng(const Image& image);
// Raises Error when the file cannot be written.
void WritePngFile(const std::string& path, const Image& image);

}  // namespace scholing
