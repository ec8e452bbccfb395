/*
 * Runs an action and turns an exception into one message box and a false result, except for a
 * silent abort, which passes through.
 */
#include "base/ErrorTrap.h"

#include <exception>
#include <string>

#include "base/Errors.h"

namespace scholing {

namespace {

void ShowTrapped(const ErrorTrap& trap, MessageBoxService& messages, const char* what)
{
    const std::string text = trap.showsError ? std::string(trap.prefix) + trap.lineBreak + what : trap.prefix;
    messages.Show(text, trap.icon, MessageButtons::Ok);
}

}  // namespace

bool RunTrapped(const ErrorTrap& trap, MessageBoxService& messages, const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const SilentAbort&) {
        // This handler must stay ahead of the next: SilentAbort derives from std::exception and
        // would otherwise be shown as an error.
        throw;
    } catch (const std::exception& error) {
        ShowTrapped(trap, messages, error.what());
    } catch (...) {
        // Such an exception carries no text, so the message ends after the prefix and its line
        // break.
        ShowTrapped(trap, messages, "");
    }
    return false;
}

}  // namespace scholing
