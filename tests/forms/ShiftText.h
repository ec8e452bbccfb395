#pragma once
// How test records write a shift state: " Shift", " Ctrl Alt", or nothing.

#include <string>

#include "forms/Keys.h"

namespace scholing::test {

inline std::string Describe(ShiftState shift)
{
    std::string text;
    if (shift.shift) text += " Shift";
    if (shift.ctrl) text += " Ctrl";
    if (shift.alt) text += " Alt";
    return text;
}

}  // namespace scholing::test
