#pragma once
// The two calculators of the tool bar. Request names compare exactly, case included:
// "Calculator" starts the system's calculator, "EuroCalc" the euro calculator of the current
// directory (see the platform shells for which programs these are). Whatever the request, an
// open window of the system calculator (class "SciCalc") is then made to stay on top. Any
// other request starts nothing.

#include <string>

#include "base/MessageBoxService.h"
#include "environment/Shell.h"

namespace scholing {

// Any error on the way is caught and shown as "Fout bij uitvoeren" with one OK button.
void StartCalculator(const std::string& request, Shell& shell, MessageBoxService& messages);

}  // namespace scholing
