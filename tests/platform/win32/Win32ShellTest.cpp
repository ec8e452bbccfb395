#include "platform/win32/Win32Shell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <windows.h>

#include "environment/Calculator.h"
#include "environment/EnvironmentDoubles.h"
#include "environment/Scaffolding.h"

namespace scholing {
namespace {

namespace fs = std::filesystem;
using test::TemporaryFolder;

// The real shell, with a Windows folder of the test's own.
class TemporaryWindowsShell final : public Shell {
public:
    explicit TemporaryWindowsShell(std::string windowsFolder) : windowsFolder_(std::move(windowsFolder)) {}

    void OpenDocument(const std::string& verb, const std::string& path) override { shell_.OpenDocument(verb, path); }
    bool StartProgram(const std::string& path) override
    {
        const bool started = shell_.StartProgram(path);
        // A refused start is not counted, so Started() tells how many programs ran, not how many
        // were tried.
        if (started) ++started_;
        return started;
    }
    bool MakeTopmost(const std::string& windowClass) override { return shell_.MakeTopmost(windowClass); }
    // Passes this object on, not shell_, so that the calculator code asks the overridden
    // WindowsFolder and its starts go through the counter. Handing the call to shell_ would bypass
    // both.
    void StartSystemCalculator() override { StartWindowsCalculator(*this); }
    void StartEuroCalculator() override { StartCurrentDirectoryCalculator(*this); }
    std::string ExecutableFolder() override { return shell_.ExecutableFolder(); }
    std::string WindowsFolder() override { return windowsFolder_; }
    std::string CurrentDirectory() override { return shell_.CurrentDirectory(); }
    char PathSeparator() const override { return shell_.PathSeparator(); }

    int Started() const { return started_; }

private:
    Win32Shell shell_;
    std::string windowsFolder_;
    int started_ = 0;
};

class Win32ShellTest : public ::testing::Test {
protected:
    // A copy of the stand-in program under this name in the temporary folder.
    std::string Place(const std::string& name)
    {
        const fs::path target = folder_.Path() / name;
        // The name may hold a subfolder, as in "met spatie\\calc.exe"; a folder that exists
        // already is left as it is.
        fs::create_directories(target.parent_path());
        // Without an overwrite option copy_file throws when the target exists, so a test can place
        // a given name once.
        fs::copy_file(test::StartedProgramPath(shell_), target);
        return target.string();
    }

    Win32Shell shell_;
    TemporaryFolder folder_{"shell"};
    test::RecordingMessages messages_;
};

TEST_F(Win32ShellTest, StartsAProgramByItsFullPathOnly)
{
    // The second folder has a space in its name: a command line cut at the space would look for a
    // program called "met".
    for (const char* name : {"calc.exe", "met spatie\\calc.exe"}) {
        const std::string program = Place(name);
        EXPECT_TRUE(shell_.StartProgram(program)) << program;
        EXPECT_TRUE(test::AppearsWithin(program + ".started")) << program;
    }
    const test::ScopedCurrentDirectory current(folder_.Path());
    // No search of the path: a bare name is looked for in the current directory alone.
    EXPECT_FALSE(shell_.StartProgram("cmd.exe"));
    EXPECT_FALSE(shell_.StartProgram(folder_.File("missing.exe")));
    EXPECT_FALSE(shell_.StartProgram(""));
}

TEST(WindowsCalculatorTest, BothSystemCalculatorsAreTriedEvenWhenTheFirstStarts)
{
    using Calls = std::vector<std::string>;
    test::RecordingShell shell;
    // Just the first path can start, yet the second is expected among the calls too.
    shell.startable = {"WIN\\Calc.exe"};
    StartWindowsCalculator(shell);
    EXPECT_EQ(shell.calls, (Calls{"start WIN\\Calc.exe", "start WIN\\System32\\Calc.exe"}));

    shell.calls.clear();
    StartCurrentDirectoryCalculator(shell);
    EXPECT_EQ(shell.calls, (Calls{"open Open CWD\\Calculator.exe"}));

    shell.failing = {"WindowsFolder"};
    EXPECT_THROW(StartWindowsCalculator(shell), Error);
}

TEST_F(Win32ShellTest, CalculatorWithNeitherProgramStartsAndShowsNothing)
{
    TemporaryWindowsShell shell(folder_.Text());
    // Both places to look exist, so it is the missing programs that are tested and not a missing
    // folder.
    fs::create_directories(folder_.Path() / "System32");
    StartCalculator("Calculator", shell, messages_);
    EXPECT_EQ(shell.Started(), 0);
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(Win32ShellTest, CalculatorStartsEachSystemCalculatorThatIsThere)
{
    for (const char* name : {"Calc.exe", "System32\\Calc.exe"}) {
        // A new folder for each round leaves one of the two programs present, so a count of 1 also
        // shows that the missing one did not stop the other.
        TemporaryFolder windows("windows");
        TemporaryWindowsShell shell(windows.Text());
        const fs::path program = windows.Path() / name;
        fs::create_directories(program.parent_path());
        fs::copy_file(test::StartedProgramPath(shell_), program);

        StartCalculator("Calculator", shell, messages_);
        EXPECT_EQ(shell.Started(), 1) << name;
        EXPECT_TRUE(test::AppearsWithin(program.string() + ".started")) << name;
    }
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(Win32ShellTest, EuroCalcOpensTheCurrentDirectorysCalculator)
{
    {
        const test::ScopedCurrentDirectory current(folder_.Path());
        StartCalculator("EuroCalc", shell_, messages_);
    }
    EXPECT_TRUE(messages_.shown.empty()) << "a missing euro calculator is no error";

    const std::string program = Place("Calculator.exe");
    {
        const test::ScopedCurrentDirectory current(folder_.Path());
        StartCalculator("EuroCalc", shell_, messages_);
    }
    EXPECT_TRUE(test::AppearsWithin(program + ".started"));
    EXPECT_TRUE(messages_.shown.empty());
}

// A window of the system calculator's class, made by the test.
class SciCalcWindow {
public:
    explicit SciCalcWindow(const wchar_t* className = L"SciCalc") : className_(className)
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = className_;
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, className_, L"Rekenmachine", WS_OVERLAPPEDWINDOW, 120, 90, 260, 210, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
        ShowWindow(window_, SW_SHOWNOACTIVATE);
    }
    ~SciCalcWindow()
    {
        DestroyWindow(window_);
        // Windows refuses to unregister a class that still has a window, so the window is
        // destroyed first. The next round of a test registers the same name again.
        UnregisterClassW(className_, GetModuleHandleW(nullptr));
    }
    SciCalcWindow(const SciCalcWindow&) = delete;
    SciCalcWindow& operator=(const SciCalcWindow&) = delete;

    HWND Handle() const { return window_; }
    bool Topmost() const { return (GetWindowLongW(window_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }
    RECT Bounds() const
    {
        RECT bounds{};
        GetWindowRect(window_, &bounds);
        return bounds;
    }

private:
    const wchar_t* className_;
    HWND window_ = nullptr;
};

// RECT has no equality operator of its own. Since RECT lives in the global namespace, the
// templates behind EXPECT_EQ would not find this one, so the bounds are compared inside
// EXPECT_TRUE.
bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(Win32ShellTest, AnOpenSciCalcWindowStaysOnTopWhateverTheRequest)
{
    for (const char* request : {"Iets anders", "Calculator"}) {
        SciCalcWindow calculator;
        ASSERT_NE(calculator.Handle(), nullptr);
        ASSERT_FALSE(calculator.Topmost());
        // SetWindowPos can move, size and activate a window in the same call that makes it
        // topmost, so position, size and activation are all compared afterwards.
        const RECT before = calculator.Bounds();
        // The user works in another window, which must keep the activation.
        SciCalcWindow other(L"ScholingTestWindow");
        SetActiveWindow(other.Handle());
        const HWND active = GetActiveWindow();
        ASSERT_EQ(active, other.Handle());

        // The Windows folder is an empty temporary one, so the "Calculator" request finds no
        // program to start and no further window can take the activation.
        TemporaryWindowsShell shell(folder_.Text());
        StartCalculator(request, shell, messages_);

        EXPECT_TRUE(calculator.Topmost()) << request;
        EXPECT_TRUE(calculator.Bounds() == before) << request;
        EXPECT_EQ(GetActiveWindow(), active) << request;
    }
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(Win32ShellTest, FoldersOfTheProcess)
{
    EXPECT_TRUE(fs::exists(fs::path(shell_.ExecutableFolder()) / "platform_win32_tests.exe"));
    const std::string windows = shell_.WindowsFolder();
    EXPECT_TRUE(fs::is_directory(windows + "\\System32")) << windows;
    // Callers append a backslash and a name, as the line above does, so the folder must come
    // without one at its end.
    EXPECT_NE(windows.back(), '\\');
    {
        const test::ScopedCurrentDirectory current(folder_.Path());
        // Compares the directories themselves, since one directory can be spelled in several ways,
        // such as by its short name or in other case.
        EXPECT_TRUE(fs::equivalent(shell_.CurrentDirectory(), folder_.Path())) << shell_.CurrentDirectory();
    }
    EXPECT_FALSE(shell_.MakeTopmost("GeenVensterVanDezeKlasse"));
}

}  // namespace
}  // namespace scholing
