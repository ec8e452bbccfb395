// A file named as a system library that is no KnownDLL, put in the host program's folder, is
// never loaded into the host: a screen reader's request for the call's window has the library
// take OLEACC.dll from the system folder. Windows itself searches the program's folder first
// for such a library; Wine does so too, and loads the file it found once told to prefer it.

#include <windows.h>

#include <oleacc.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "TestFiles.h"
#include "end_to_end/HostSession.h"
#include "end_to_end/ThreadWindows.h"

namespace scholing::test {
namespace {

namespace fs = std::filesystem;

fs::path TestProgramFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return fs::path(std::wstring(path, length)).parent_path();
}

// The file of the module of that name (lower case) in the process; empty when it has none.
fs::path LoadedModule(HANDLE process, const std::wstring& name)
{
    HMODULE modules[1024];
    DWORD size = 0;
    if (!EnumProcessModules(process, modules, sizeof modules, &size)) return {};
    for (DWORD i = 0; i < size / sizeof modules[0]; ++i) {
        wchar_t file[MAX_PATH];
        const DWORD length = GetModuleFileNameExW(process, modules[i], file, MAX_PATH);
        std::wstring lower(file, length);
        for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
        if (fs::path(lower).filename() == name) return fs::path(std::wstring(file, length));
    }
    return {};
}

// For its lifetime, Wine loads the library of that name into the program from a file found by
// the search, as Windows does, rather than its own. Windows ignores the setting.
class PreferredFile {
public:
    PreferredFile(const std::string& program, std::string library)
        : key_("Software\\Wine\\AppDefaults\\" + program + "\\DllOverrides"), library_(std::move(library))
    {
        const char order[] = "native,builtin";
        RegSetKeyValueA(HKEY_CURRENT_USER, key_.c_str(), library_.c_str(), REG_SZ, order, sizeof order);
    }
    ~PreferredFile() { RegDeleteKeyValueA(HKEY_CURRENT_USER, key_.c_str(), library_.c_str()); }
    PreferredFile(const PreferredFile&) = delete;
    PreferredFile& operator=(const PreferredFile&) = delete;

private:
    std::string key_;
    std::string library_;
};

TEST(PlantedLibraryTest, AnOleaccInTheHostsFolderIsNeverLoadedIntoTheHost)
{
    HostSession session;
    ASSERT_EQ(session.Init().exitCode, 0);
    const fs::path folder = UniqueDirectory("scholing-planted");
    for (const char* file : {"scholing-host.exe", "Scholing.dll"})
        fs::copy_file(TestProgramFolder() / file, folder / file);
    fs::copy_file(SCHOLING_PLANTED_OLEACC, folder / "oleacc.dll");
    SetEnvironment("SCHOLING_PLAYBACK", "");  // real input: this test closes the window
    const PreferredFile preferred("scholing-host.exe", "oleacc");

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION host{};
    std::string line = "\"" + (folder / "scholing-host.exe").string() + "\" call --declarant 1 --id 2";
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.string().c_str(),
                               &startup, &host));

    const HWND window = WaitForThreadWindow(host.dwThreadId);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    IAccessible* root = nullptr;
    EXPECT_EQ(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                         reinterpret_cast<void**>(&root)),
              S_OK);
    LONG children = 0;
    if (root) {
        root->get_accChildCount(&children);
        root->Release();
    }
    CoUninitialize();
    // The window's own tree: a menu bar, a tool bar and the pages.
    EXPECT_GE(children, 3);

    wchar_t system[MAX_PATH];
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    const fs::path loaded = LoadedModule(host.hProcess, L"oleacc.dll");
    EXPECT_EQ(loaded.parent_path(), fs::path(std::wstring(system, length))) << loaded;
    EXPECT_FALSE(fs::exists(folder / "planted-oleacc-loaded"));

    // Taxpayer 2 has no fiscal partner: the close goes ahead.
    for (int attempt = 0; WaitForSingleObject(host.hProcess, 100) == WAIT_TIMEOUT; ++attempt) {
        if (attempt == 600) {
            ADD_FAILURE() << "the host did not end";
            TerminateProcess(host.hProcess, 1);
        }
        if (const HWND box = VisibleThreadWindow(host.dwThreadId, window)) {
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        } else {
            PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
    }
    CloseHandle(host.hThread);
    CloseHandle(host.hProcess);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace scholing::test
