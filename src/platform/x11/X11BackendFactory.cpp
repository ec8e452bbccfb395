#include "platform/x11/X11BackendFactory.h"

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "base/Errors.h"
#include "platform/x11/X11Backend.h"

namespace scholing {
namespace {

// The socket of a display on this machine (":1", ":1.0", "unix:1"); empty for another host's.
std::string LocalSocket(const std::string& display)
{
    const auto colon = display.find(':');
    if (colon == std::string::npos) return "";
    const std::string host = display.substr(0, colon);
    if (!host.empty() && host != "unix") return "";
    const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return "";
    return "/tmp/.X11-unix/X" + number;
}

bool Exists(const std::string& path)
{
    struct stat status {};
    return !path.empty() && stat(path.c_str(), &status) == 0;
}

}  // namespace

std::unique_ptr<Backend> MakeX11Backend(const Environment& environment, std::optional<Size> screen)
{
    const std::string display = environment.Value("DISPLAY");
    if (display.empty()) return nullptr;
    // A server whose socket is here is meant to answer: a refusal of a busy one is tried again
    // for a while, since taking it for no server would run the call where no one sees it.
    const bool local = Exists(LocalSocket(display));
    for (int attempt = 1;; ++attempt) {
        try {
            auto backend = std::make_unique<X11Backend>(display, environment);
            backend->SetScreenSize(screen);
            return backend;
        } catch (const Error&) {
            if (!local || attempt == 40) return nullptr;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

}  // namespace scholing
