#pragma once
// The per-user window settings of the host product: "Left", "Top", "Width", "Height" and
// "TabHeight" under the key "\Software\Zor\Z2008\WindowInfo".

#include "environment/SettingsStore.h"
#include "environment/WindowSettingsTarget.h"

namespace scholing {

// The product's settings key "\Software\Zor\Z2008" with its sub-key "\WindowInfo".
inline constexpr char WindowInfoKey[] = "\\Software\\Zor\\Z2008\\WindowInfo";

// Reads the five settings in the order "Left", "Top", "Width", "Height", "TabHeight" and hands
// each to the window as soon as it is read. Defaults: 0, 0, the screen width and height, 30.
// An error (a value of another type; a "TabHeight" below 0 or above 32767) ends the sequence:
// the settings after it are not applied.
void ApplyWindowSettings(const SettingsStore& store, WindowSettingsTarget& window);

}  // namespace scholing
