#pragma once
// A window class registered for as long as this object lives, under a name of its own, so two
// backends (or a library loaded twice) never share a class whose procedure may go away.

#include <string>

#include "platform/win32/Win32Api.h"

namespace scholing {

class WindowClassRegistration {
public:
    // kind: the readable part of the class name; style: the class style (CS_...).
    WindowClassRegistration(const std::wstring& kind, WNDPROC procedure, UINT style = 0);
    WindowClassRegistration(const WindowClassRegistration&) = delete;
    WindowClassRegistration& operator=(const WindowClassRegistration&) = delete;
    ~WindowClassRegistration();

    const wchar_t* Name() const { return name_.c_str(); }
    // The module holding this code, which owns the class and the windows made from it.
    HINSTANCE Instance() const { return instance_; }

private:
    std::wstring name_;
    HINSTANCE instance_ = nullptr;
};

}  // namespace scholing
