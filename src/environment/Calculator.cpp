#include "environment/Calculator.h"

#include "base/ErrorTrap.h"

namespace scholing {

void StartCalculator(const std::string& request, Shell& shell, MessageBoxService& messages)
{
    RunTrapped({"Fout bij uitvoeren", MessageIcon::Error, "", false}, messages, [&] {
        if (request == "Calculator") shell.StartSystemCalculator();
        // A calculator that is still starting has no window yet: this keeps one that was
        // already open in view.
        shell.MakeTopmost("SciCalc");
        if (request == "EuroCalc") shell.StartEuroCalculator();
    });
}

}  // namespace scholing
