#include "platform/x11/X11BackendFactory.h"

#include <cstdlib>

#include "base/Errors.h"
#include "platform/x11/X11Backend.h"

namespace scholing {

std::unique_ptr<Backend> MakeX11Backend(std::optional<Size> screen)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return nullptr;
    try {
        auto backend = std::make_unique<X11Backend>(display);
        backend->SetScreenSize(screen);
        return backend;
    } catch (const Error&) {
        return nullptr;
    }
}

}  // namespace scholing
