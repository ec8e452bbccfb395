#include "platform/x11/X11BackendFactory.h"

#include "base/Errors.h"
#include "platform/x11/X11Backend.h"

namespace scholing {

std::unique_ptr<Backend> MakeX11Backend(const Environment& environment, std::optional<Size> screen)
{
    const std::string display = environment.Value("DISPLAY");
    if (display.empty()) return nullptr;
    try {
        auto backend = std::make_unique<X11Backend>(display, environment);
        backend->SetScreenSize(screen);
        return backend;
    } catch (const Error&) {
        return nullptr;
    }
}

}  // namespace scholing
