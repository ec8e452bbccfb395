/*
 * Carries out the program's requests to Windows: opening documents, starting programs, raising a
 * window and finding folders. Text is UTF-8 at the interface and UTF-16 in the system calls. The
 * folder lookups throw an Error when they fail, whereas StartProgram and MakeTopmost answer false.
 */
#include "platform/win32/Win32Shell.h"

#include <string_view>
#include <vector>

#include <windows.h>
#include <shellapi.h>

#include "base/Errors.h"
#include "platform/win32/WideText.h"

namespace scholing {

void Win32Shell::OpenDocument(const std::string& verb, const std::string& path)
{
    const std::wstring wideVerb = WideFromUtf8(verb);
    const std::wstring widePath = WideFromUtf8(path);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = wideVerb.c_str();
    info.lpFile = widePath.c_str();
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&info);
}

bool Win32Shell::StartProgram(const std::string& path)
{
    const std::wstring application = WideFromUtf8(path);
    // The quotes keep a path with spaces together as the new program's first argument.
    // CreateProcessW may write into the command line, so it gets a buffer of its own.
    std::wstring commandLine = L"\"" + application + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    // Closing the handles does not end the program; keeping them would hold its process object for
    // as long as we run.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool Win32Shell::MakeTopmost(const std::string& windowClass)
{
    const HWND window = FindWindowW(WideFromUtf8(windowClass).c_str(), nullptr);
    if (!window) return false;
    // The zeros for position and size are ignored because of the flags, and the window is raised
    // without taking the focus.
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

void Win32Shell::StartSystemCalculator()
{
    StartWindowsCalculator(*this);
}

void Win32Shell::StartEuroCalculator()
{
    StartCurrentDirectoryCalculator(*this);
}

std::string Win32Shell::ExecutableFolder()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    DWORD length = 0;
    // A return equal to the buffer size means the path was cut off, so the room doubles, 260 to
    // 520 and on. A failure returns 0, which ends the loop and throws below.
    while ((length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()))) >= buffer.size()) {
        buffer.resize(buffer.size() * 2);
    }
    const std::wstring_view file(buffer.data(), length);
    const auto separator = file.find_last_of(L"\\/");
    if (length == 0 || separator == std::wstring_view::npos) throw Error("Kan de map van het programma niet bepalen");
    return Utf8FromWide(std::wstring(file.data(), separator));
}

std::string Win32Shell::WindowsFolder()
{
    constexpr UINT room = 199;
    wchar_t buffer[room];
    const UINT length = GetWindowsDirectoryW(buffer, room);
    // When the room is too small the call returns the size it needs, not a length, so the buffer
    // must not be read then.
    if (length == 0 || length >= room) throw Error("Kan de Windows-map niet bepalen");
    return Utf8FromWide(std::wstring(buffer, length));
}

std::string Win32Shell::CurrentDirectory()
{
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    // The first call counts the terminating zero and the second does not: for "C:\" needed is 4
    // and length 3. The extra element keeps the buffer from being empty when needed is 0.
    std::vector<wchar_t> buffer(needed + 1);
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (needed == 0 || length == 0 || length >= buffer.size()) throw Error("Kan de huidige map niet bepalen");
    return Utf8FromWide(std::wstring(buffer.data(), length));
}

void StartWindowsCalculator(Shell& shell)
{
    const std::string windows = shell.WindowsFolder();
    shell.StartProgram(windows + "\\Calc.exe");
    shell.StartProgram(windows + "\\System32\\Calc.exe");
}

void StartCurrentDirectoryCalculator(Shell& shell)
{
    shell.OpenDocument("Open", shell.CurrentDirectory() + "\\Calculator.exe");
}

}  // namespace scholing
