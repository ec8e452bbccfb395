#pragma once
// A window icon made from a toolkit image; transparent pixels stay transparent.

#include "forms/Image.h"
#include "platform/win32/Win32Api.h"

namespace scholing {

class Win32Icon {
public:
    explicit Win32Icon(const Image& image);
    Win32Icon(const Win32Icon&) = delete;
    Win32Icon& operator=(const Win32Icon&) = delete;
    ~Win32Icon();

    HICON Handle() const { return icon_; }

private:
    HICON icon_ = nullptr;
};

}  // namespace scholing
