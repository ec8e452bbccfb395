/*
 * Registers a window class in the constructor and removes it in the destructor. Windows of the
 * class must be destroyed first, since Windows does not unregister a class still in use.
 */
#include "platform/win32/WindowClassRegistration.h"

#include "base/Errors.h"

namespace scholing {

namespace {

// Finds the module by an address inside it, so code in a library gets the library and not the
// executable. The reference count is unchanged, so there is nothing to release.
HINSTANCE ThisModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

}  // namespace

WindowClassRegistration::WindowClassRegistration(const std::wstring& kind, WNDPROC procedure, UINT style)
    : instance_(ThisModule())
{
    static unsigned serial = 0;
    // One counter serves all kinds: "A" and then "B" give Scholing.A.1 and Scholing.B.2.
    name_ = L"Scholing." + kind + L"." + std::to_wstring(++serial);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance_;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = name_.c_str();
    if (!RegisterClassExW(&windowClass)) throw Error("Vensterklasse kan niet worden aangemaakt");
}

WindowClassRegistration::~WindowClassRegistration()
{
    UnregisterClassW(name_.c_str(), instance_);
}

}  // namespace scholing
