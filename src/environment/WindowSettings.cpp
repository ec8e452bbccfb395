#include "environment/WindowSettings.h"

#include <string>

#include "base/Errors.h"
#include "environment/RegistryInteger.h"

namespace scholing {

void ApplyWindowSettings(const SettingsStore& store, WindowSettingsTarget& window)
{
    window.SetLeft(ReadRegistryInteger(store, WindowInfoKey, "Left", 0));
    window.SetTop(ReadRegistryInteger(store, WindowInfoKey, "Top", 0));
    window.SetWidth(ReadRegistryInteger(store, WindowInfoKey, "Width", window.ScreenWidth()));
    window.SetHeight(ReadRegistryInteger(store, WindowInfoKey, "Height", window.ScreenHeight()));

    // The page control keeps its tab height in 16 signed bits and refuses a negative one.
    const std::int32_t tabHeight = ReadRegistryInteger(store, WindowInfoKey, "TabHeight", 30);
    if (tabHeight < 0 || tabHeight > 32767) {
        throw Error("Ongeldige waarde voor 'TabHeight': " + std::to_string(tabHeight));
    }
    window.SetTabHeight(tabHeight);
}

}  // namespace scholing
