/*
 * Looks up two OLEACC functions on the first call and hands out that same table afterwards; a
 * pointer may be null, so it must be tested before use.
 */
#include "platform/win32/Win32Oleacc.h"

#include "platform/win32/Win32SystemLibrary.h"

namespace scholing {

const Oleacc& OleaccFunctions() noexcept
{
    static const Oleacc functions = [] {
        void* const library = LoadSystemLibrary("oleacc.dll");
        return Oleacc{
            SystemFunction<decltype(&AccessibleObjectFromWindow)>(library, "AccessibleObjectFromWindow"),
            SystemFunction<decltype(&LresultFromObject)>(library, "LresultFromObject"),
        };
    }();
    return functions;
}

}  // namespace scholing
