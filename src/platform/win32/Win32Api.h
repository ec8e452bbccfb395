#pragma once
// The Windows API as this backend includes it, and the conversions between its rectangles and
// the toolkit's. Only src/platform/win32 and its tests include this header.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// The API's A/W macros would rename toolkit methods of the same names (Canvas::TextOut,
// PaintDevice::DrawText) in files that see this header; this backend calls the W functions.
#undef CreateFont
#undef CreateWindow
#undef DrawText
#undef GetMessage
#undef GetObject
#undef LoadIcon
#undef LoadImage
#undef MessageBox
#undef PostMessage
#undef SendMessage
#undef TextOut

#include "base/Color.h"
#include "forms/Geometry.h"

namespace scholing {

inline RECT ToRECT(const Rect& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

inline Rect FromRECT(const RECT& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

inline COLORREF ToCOLORREF(Color color)
{
    return RGB(color.red, color.green, color.blue);
}

}  // namespace scholing
