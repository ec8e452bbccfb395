#pragma once
// The X backend for the code that wires one in, without the X headers.

#include <memory>

#include "forms/Backend.h"

namespace scholing {

// The backend of the X server $DISPLAY names; null when DISPLAY is unset or empty or the
// server cannot be reached.
std::unique_ptr<Backend> MakeX11Backend();

}  // namespace scholing
