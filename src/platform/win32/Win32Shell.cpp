#include "platform/win32/Win32Shell.h"

#include <string_view>
#include <vector>

#include <windows.h>
#include <shellapi.h>

#include "base/Errors.h"

namespace scholing {

namespace {

std::wstring Widen(const std::string& text)
{
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string Narrow(const wchar_t* text, std::size_t size)
{
    if (size == 0) return {};
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(size), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(size), narrow.data(), length, nullptr, nullptr);
    return narrow;
}

}  // namespace

void Win32Shell::OpenDocument(const std::string& verb, const std::string& path)
{
    const std::wstring wideVerb = Widen(verb);
    const std::wstring widePath = Widen(path);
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
    const std::wstring application = Widen(path);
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
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool Win32Shell::MakeTopmost(const std::string& windowClass)
{
    const HWND window = FindWindowW(Widen(windowClass).c_str(), nullptr);
    if (!window) return false;
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

std::string Win32Shell::ExecutableFolder()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()))) >= buffer.size()) {
        buffer.resize(buffer.size() * 2);
    }
    const std::wstring_view file(buffer.data(), length);
    const auto separator = file.find_last_of(L"\\/");
    if (length == 0 || separator == std::wstring_view::npos) throw Error("Kan de map van het programma niet bepalen");
    return Narrow(file.data(), separator);
}

std::string Win32Shell::WindowsFolder()
{
    constexpr UINT room = 199;
    wchar_t buffer[room];
    const UINT length = GetWindowsDirectoryW(buffer, room);
    if (length == 0 || length >= room) throw Error("Kan de Windows-map niet bepalen");
    return Narrow(buffer, length);
}

std::string Win32Shell::CurrentDirectory()
{
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    std::vector<wchar_t> buffer(needed + 1);
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (needed == 0 || length == 0 || length >= buffer.size()) throw Error("Kan de huidige map niet bepalen");
    return Narrow(buffer.data(), length);
}

}  // namespace scholing
