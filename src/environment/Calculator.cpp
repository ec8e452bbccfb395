#include "environment/Calculator.h"

namespace scholing {

namespace {

#ifdef _WIN32

void StartSystemCalculator(Shell& shell)
{
    const std::string windows = shell.WindowsFolder();
    shell.StartProgram(windows + "\\Calc.exe");
    shell.StartProgram(windows + "\\System32\\Calc.exe");
}

void StartEuroCalculator(Shell& shell)
{
    shell.OpenDocument("Open", shell.CurrentDirectory() + "\\Calculator.exe");
}

#else

void StartSystemCalculator(Shell& shell)
{
    for (const char* path : {"/usr/bin/gnome-calculator", "/usr/bin/kcalc", "/usr/bin/mate-calc",
                             "/usr/bin/galculator", "/usr/bin/qalculate-gtk", "/usr/bin/xcalc"}) {
        if (shell.StartProgram(path)) return;
    }
}

void StartEuroCalculator(Shell& shell)
{
    shell.StartProgram(shell.CurrentDirectory() + "/Calculator");
}

#endif

}  // namespace

void StartCalculator(const std::string& request, Shell& shell, MessageBoxService& messages)
{
    try {
        if (request == "Calculator") StartSystemCalculator(shell);
        // A calculator that is still starting has no window yet: this keeps one that was
        // already open in view.
        shell.MakeTopmost("SciCalc");
        if (request == "EuroCalc") StartEuroCalculator(shell);
    } catch (...) {
        messages.Show("Fout bij uitvoeren", MessageIcon::Error, MessageButtons::Ok);
    }
}

}  // namespace scholing
