#pragma once
// The X backend for the code that wires one in, without the X headers.

#include <memory>
#include <optional>

#include "base/Environment.h"
#include "forms/Backend.h"

namespace scholing {

// The backend of the X server the environment's DISPLAY names; null when DISPLAY is unset or
// empty or the server cannot be reached. A server on this machine whose socket is there is
// waited for up to two seconds. With a screen size, the window takes that as the screen's.
std::unique_ptr<Backend> MakeX11Backend(const Environment& environment, std::optional<Size> screen);

}  // namespace scholing
