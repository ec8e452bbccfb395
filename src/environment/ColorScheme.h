#pragma once
// The window's colours, every one of them in one place: the fixed scheme of the tool bar and
// the menu skin, the colours of the window's design, and those its rules paint with.
// Constants, read from nowhere.

#include "base/Color.h"

namespace scholing {

inline constexpr Color White{255, 255, 255};
inline constexpr Color Black{0, 0, 0};
inline constexpr Color Yellow{255, 255, 0};
inline constexpr Color Red{255, 0, 0};
inline constexpr Color Silver{192, 192, 192};
inline constexpr Color Grey{128, 128, 128};

// The tool bar and the menu skin.
inline constexpr Color ToolBarColorAtCreation{168, 168, 168};
inline constexpr Color ToolBarColorTaxpayerAlone = Red;                // on activation, no fiscal partner
inline constexpr Color ToolBarColorTaxpayerAndPartner = Yellow;        // on activation, with a fiscal partner
inline constexpr Color ToolBarCaptionColor = Black;
inline constexpr Color MenuColor = White;                              // the menu's background (Color)
inline constexpr Color MenuIconBackColor{0, 128, 192};                 // the icon column (IconBackColor)
inline constexpr Color MenuSelectColor{170, 227, 255};                 // the selected item (SelectColor)
inline constexpr Color MenuCheckedColor{255, 128, 0};                  // the mark of a checked item (CheckedColor)

// The design: the window, its texts and the areas of its pages.
inline constexpr Color WindowColor = Silver;
inline constexpr Color WindowTextColor = Black;
inline constexpr Color LabelColor = White;                             // the labels on the blue panels
inline constexpr Color ColumnTitleColor{0, 128, 192};                  // the expense grid's titles
inline constexpr Color ExpenseMemoColor{0, 106, 157};                  // the help under the grid
inline constexpr Color SharePanelColor{0, 101, 149};                   // Panel_Aandeel
inline constexpr Color ShareMemoTextColor = Yellow;                    // Memo1's explanation
inline constexpr Color InfoPanelColor = Red;                           // Panel_Info
inline constexpr Color ComputationPanelColor{0, 106, 157};             // Panel_Overzicht1
inline constexpr Color SharesPanelColor{0, 128, 192};                  // Panel_Overzicht2
inline constexpr Color AmountTextColor = Yellow;                       // the overview's amounts
inline constexpr Color AnswerColor = White;                            // the two answers before their first entry

// The expense lines by the state of their table.
inline constexpr Color CurrentLineColor{0, 114, 168};
inline constexpr Color FocusedCellColor{0, 94, 138};
inline constexpr Color EditedLineColor = Silver;                       // while the lines are edited or inserted
inline constexpr Color EditedFocusedCellColor = Grey;
inline constexpr Color OtherLineColor = White;
inline constexpr Color CurrentLineTextColor = White;
inline constexpr Color NegativeAmountColor = Red;
inline constexpr Color KeyedCellEditorColor = Yellow;                  // the cell editor once a key went down

// The rules' other colours.
inline constexpr Color EntryHighlightColor{0, 128, 192};               // an answer while it is entered
inline constexpr Color EntryHighlightTextColor = White;
inline constexpr Color EntryColor = White;                             // an answer after it was left
inline constexpr Color EntryTextColor = Black;
inline constexpr Color RepairedInputColor = Red;                       // bad input cleared
inline constexpr Color DeclarantTextColor = Black;                     // the status bars' name and role
inline constexpr Color ChangedSumLineColor = White;                    // a sum line once its value changed

}  // namespace scholing
