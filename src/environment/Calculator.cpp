#include "environment/Calculator.h"

namespace scholing {

void StartCalculator(const std::string& request, Shell& shell, MessageBoxService& messages)
{
    try {
        if (request == "Calculator") shell.StartSystemCalculator();
        // A calculator that is still starting has no window yet: this keeps one that was
        // already open in view.
        shell.MakeTopmost("SciCalc");
        if (request == "EuroCalc") shell.StartEuroCalculator();
    } catch (...) {
        messages.Show("Fout bij uitvoeren", MessageIcon::Error, MessageButtons::Ok);
    }
}

}  // namespace scholing
