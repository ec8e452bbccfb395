#pragma once
// The fixed colours of the tool bar and the menu skin. Constants, read from nowhere.

#include "base/Color.h"

namespace scholing {

inline constexpr Color ToolBarColorAtCreation{168, 168, 168};
inline constexpr Color ToolBarColorTaxpayerAlone{255, 0, 0};       // on activation, no fiscal partner
inline constexpr Color ToolBarColorTaxpayerAndPartner{255, 255, 0};  // on activation, with a fiscal partner

inline constexpr Color MenuColor{255, 255, 255};          // the menu's background (Color)
inline constexpr Color MenuIconBackColor{0, 128, 192};    // the icon column (IconBackColor)
inline constexpr Color MenuSelectColor{170, 227, 255};    // the selected item (SelectColor)
inline constexpr Color MenuCheckedColor{255, 128, 0};     // the mark of a checked item (CheckedColor)

}  // namespace scholing
