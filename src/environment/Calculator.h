#pragma once
// The two calculators of the tool bar. Request names compare exactly, case included.
//
// On Windows, "Calculator" starts the Windows folder's "\Calc.exe" and then its
// "\System32\Calc.exe" (both attempts are made, a failed one is silent) and "EuroCalc" opens
// the current directory's "\Calculator.exe" with the shell. Whatever the request, an open
// window of the system calculator (class "SciCalc") is then made to stay on top.
//
// Elsewhere, "Calculator" starts the first desktop calculator that is installed, tried by full
// path in this order: /usr/bin/gnome-calculator, /usr/bin/kcalc, /usr/bin/mate-calc,
// /usr/bin/galculator, /usr/bin/qalculate-gtk, /usr/bin/xcalc; "EuroCalc" starts the current
// directory's "Calculator" program if it is there and executable.
//
// Any other request starts nothing.

#include <string>

#include "base/MessageBoxService.h"
#include "environment/Shell.h"

namespace scholing {

// Any error on the way is caught and shown as "Fout bij uitvoeren" with one OK button.
void StartCalculator(const std::string& request, Shell& shell, MessageBoxService& messages);

}  // namespace scholing
