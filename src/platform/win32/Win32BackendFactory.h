#pragma once
// The Windows backend for the code that wires one in, without the Windows headers.

#include <memory>

#include "forms/Backend.h"

namespace scholing {

// The backend of real windows on the calling thread; raises Error when the system refuses
// the windows it needs.
std::unique_ptr<Backend> MakeWin32Backend();

}  // namespace scholing
