#pragma once
// The functions of OLEACC.dll that the accessibility objects call. The library is no KnownDLL,
// so it is not in the import table: it is loaded from the system folder the first time an
// assistive technology asks for a window's objects.

#include "platform/win32/Win32Api.h"

#include <objbase.h>
#include <oleacc.h>

namespace scholing {

struct Oleacc {
    decltype(&AccessibleObjectFromWindow) accessibleObjectFromWindow;  // null when missing
    decltype(&LresultFromObject) lresultFromObject;                    // null when missing
};

const Oleacc& OleaccFunctions() noexcept;

}  // namespace scholing
