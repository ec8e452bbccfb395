// The X backend against a server of its own: the screen, the wake pipe, and another program's
// window hidden and shown by its id without a bad id hurting the process.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

#include "environment/Scaffolding.h"
#include "platform/x11/X11BackendFactory.h"
#include "platform/x11/X11TestSupport.h"

namespace scholing {
namespace {

using test::Peer;

TEST(X11BackendTest, TheFactoryGivesABackendOnlyForADisplayThatOpens)
{
    const std::string ours = std::getenv("DISPLAY");
    struct Case {
        std::optional<std::string> display;
        bool backend;
    };
    const Case cases[] = {{ours, true}, {std::nullopt, false}, {"", false}, {":7777", false}};
    for (const Case& c : cases) {
        const Environment environment = c.display ? Environment(Environment::Values{{"DISPLAY", *c.display}}) : Environment();
        EXPECT_EQ(MakeX11Backend(environment, std::nullopt) != nullptr, c.backend) << c.display.value_or("(unset)");
    }
}

// A server resetting after its last client left refuses connections for a moment, as one does
// that is still starting: its socket is there, so the call waits for it instead of running
// headless where no one sees it.
TEST(X11BackendTest, ALocalServerWhoseSocketIsThereIsWaitedFor)
{
    const std::string number = std::to_string(5000 + getpid() % 1000);
    const std::string socket = "/tmp/.X11-unix/X" + number;
    ASSERT_NE(access(("/tmp/.X" + number + "-lock").c_str(), F_OK), 0) << "display :" << number << " is taken";
    mkdir("/tmp/.X11-unix", 01777);
    std::fclose(std::fopen(socket.c_str(), "w"));  // there, but nothing answers yet
    const pid_t parent = getpid();
    const pid_t server = fork();
    ASSERT_GE(server, 0);
    if (server == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        usleep(400 * 1000);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 1);
        dup2(null, 2);
        execlp("Xvfb", "Xvfb", (":" + number).c_str(), "-nolisten", "tcp", "-noreset", nullptr);
        _exit(127);
    }
    auto backend = MakeX11Backend(Environment(Environment::Values{{"DISPLAY", ":" + number}}), std::nullopt);
    EXPECT_NE(backend, nullptr);
    backend.reset();
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    unlink(socket.c_str());
}

TEST(X11BackendTest, WithoutAnAccessibilityBusNothingOfAtSpiRuns)
{
    // The suite's server has no bus announced, and the environment names no bus.
    X11Backend backend;
    EXPECT_EQ(backend.Accessibility(), nullptr);
}

TEST(X11BackendTest, TheScreenIsTheServersDefaultScreen)
{
    X11Backend backend;
    EXPECT_EQ(backend.ScreenSize(), (Size{1280, 1024}));
}

TEST(X11BackendTest, AWakeKeepsTheNextWaitFromBlocking)
{
    X11Backend backend;
    // Without the wake these would wait for input that never comes.
    for (int round = 0; round < 3; ++round) {
        backend.Wake();
        backend.Wake();
        EXPECT_TRUE(backend.ProcessEvents(true));
    }
}

int MapState(Display* display, Window window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    return attributes.map_state;
}

TEST(X11BackendTest, AnotherProgramsWindowIsHiddenAndShownByItsId)
{
    Peer host;
    Display* display = host.XDisplay();
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 200, 100, 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    ASSERT_EQ(MapState(display, window), IsViewable);

    X11Backend backend;
    struct Step {
        bool visible;
        int state;
    };
    for (const Step step : {Step{false, IsUnmapped}, Step{false, IsUnmapped}, Step{true, IsViewable}, Step{false, IsUnmapped},
                            Step{true, IsViewable}}) {
        backend.SetForeignWindowVisible(window, step.visible);
        EXPECT_EQ(MapState(display, window), step.state) << step.visible;
    }
    XDestroyWindow(display, window);
}

TEST(X11BackendTest, ABadIdChangesNothingAndTheProcessGoesOn)
{
    Peer host;
    Display* display = host.XDisplay();
    const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, gone);
    const Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(display, other);
    XSync(display, False);

    X11Backend backend;
    for (const std::uintptr_t id : {std::uintptr_t{0}, std::uintptr_t{gone}, std::uintptr_t{0x7FFFFFF}}) {
        for (const bool visible : {false, true}) backend.SetForeignWindowVisible(id, visible);
    }
    EXPECT_EQ(MapState(display, other), IsViewable);
    // The connection still serves: a window of the backend's own still comes up.
    test::RecordingClient client;
    auto window = backend.CreateNativeWindow(client, {});
    window->SetSurfaceSize({50, 40});
    window->Show();
    test::PumpUntilIdle(backend);
    EXPECT_EQ(MapState(display, static_cast<Window>(window->Handle())), IsViewable);
}

}  // namespace
}  // namespace scholing
