#include "platform/x11/X11BackendFactory.h"

#include <cstdlib>

#include "base/Errors.h"
#include "platform/x11/X11Backend.h"

namespace scholing {

std::unique_ptr<Backend> MakeX11Backend()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return nullptr;
    try {
        return std::make_unique<X11Backend>(display);
    } catch (const Error&) {
        return nullptr;
    }
}

}  // namespace scholing
