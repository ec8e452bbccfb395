#pragma once
// PNG files: 8-bit RGB, compressed by zlib. Exact, and small for window pictures.

#include <string>

#include "forms/Image.h"

namespace scholing {

// The PNG file's bytes; transparent pixels are written as they are, without their alpha.
std::string EncodePng(const Image& image);
// Raises Error when the file cannot be written.
void WritePngFile(const std::string& path, const Image& image);

}  // namespace scholing
