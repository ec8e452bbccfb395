/*
 * Decides, one character at a time, what may be typed into the answer fields and the expense grid,
 * and recolours an answer field on entry and exit. The filters change the key in place and mostly
 * differ in the list they hand to KeepOnly, so they can be run one after another on the same key.
 */
#include "controls/InputFilters.h"

#include <string_view>

#include "base/Windows1252.h"
#include "environment/ColorScheme.h"
#include "forms/DBEdit.h"
#include "forms/DBGrid.h"
#include "forms/InplaceEditor.h"

namespace scholing {

namespace {

constexpr unsigned char Backspace = 8;

void SetColors(DBEdit& edit, Color background, Color text)
{
    edit.SetColor(background);
    Font font = edit.GetFont();
    font.color = text;
    edit.SetFont(font);
}

void KeepOnly(std::string_view kept, unsigned char& key)
{
    if (key != Backspace && kept.find(static_cast<char>(key)) == std::string_view::npos) key = 0;
}

}  // namespace

void FilterNumericKey(unsigned char& key)
{
    KeepOnly("%'-0123456789", key);
}

void FilterShareKey(unsigned char& key)
{
    KeepOnly("%',-.0123456789", key);
}

void FilterYesNoKey(unsigned char& key)
{
    // Without this step a typed "j" would be dropped, as the list holds capitals.
    if (key >= 'a' && key <= 'z') key = static_cast<unsigned char>(key - 'a' + 'A');
    KeepOnly("JN", key);
}

void FilterCategoryKey(unsigned char& key)
{
    KeepOnly("124567", key);
}

void FilterExpenseColumnKey(const std::string& fieldName, unsigned char& key)
{
    if (fieldName == "CAT") {
        FilterNumericKey(key);
        // Narrows what the numeric filter let through: "3" or "%" passes the first and becomes 0
        // here. A key already 0 stays 0, since no list contains it.
        FilterCategoryKey(key);
    } else if (fieldName == "BEDRAG") {
        FilterNumericKey(key);
    }
}

void CapitalizeFirstKey(const DBGrid& grid, unsigned char& key)
{
    const InplaceEditor* editor = grid.GetInplaceEditor();
    // A selection that covers the whole text also starts at 0, so a character typed over it is
    // capitalized too.
    if (editor && editor->SelStart() == 0) key = Windows1252ToUpper(key);
}

void HighlightEntry(DBEdit& edit)
{
    SetColors(edit, EntryHighlightColor, EntryHighlightTextColor);
}

void ClearEntryHighlight(DBEdit& edit)
{
    SetColors(edit, EntryColor, EntryTextColor);
}

}  // namespace scholing
