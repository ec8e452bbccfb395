/*
 * Makes the Win32Backend and returns it as a plain Backend.
 */
#include "platform/win32/Win32BackendFactory.h"

#include "platform/win32/Win32Backend.h"

namespace scholing {

std::unique_ptr<Backend> MakeWin32Backend()
{
    return std::make_unique<Win32Backend>();
}

}  // namespace scholing
