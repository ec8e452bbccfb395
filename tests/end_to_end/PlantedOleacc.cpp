// Stands in for a file named OLEACC.dll that someone put in a host program's folder: loaded, it
// leaves the file "planted-oleacc-loaded" beside itself. It offers the functions the library
// takes from the system's OLEACC.dll, so that a loader that picked it would not refuse it.

#include <windows.h>

#include <objbase.h>

extern "C" {

__declspec(dllexport) HRESULT WINAPI AccessibleObjectFromWindow(HWND, DWORD, REFIID, void**)
{
    return E_FAIL;
}

__declspec(dllexport) LRESULT WINAPI LresultFromObject(REFIID, WPARAM, IUnknown*)
{
    return 0;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(instance, path, MAX_PATH);
    while (length > 0 && path[length - 1] != L'\\') --length;
    const wchar_t mark[] = L"planted-oleacc-loaded";
    if (length + sizeof mark / sizeof mark[0] > MAX_PATH) return TRUE;
    for (const wchar_t c : mark) path[length++] = c;
    CloseHandle(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    return TRUE;
}

}
