// The window's treatment of typed characters before the focused control sees them, the
// answer fields' filters and their entry highlight.

#include "Hoofd/TFrm_Hoofd.h"
#include "controls/ExpenseGrid.h"
#include "controls/InputFilters.h"

namespace scholing {

void TFrm_Hoofd::GTDBForm1GTOnKeyPress(Control&, unsigned char& key)
{
    constexpr unsigned char Enter = 13;
    if (key == Enter) {
        // Enter works as Tab, except in the grid, where it advances: from the cell editor as
        // from the grid itself, which then has the focus and takes the character.
        if (DBGrid_Scholing.Contains(ActiveControl())) {
            AdvanceGridCell(DBGrid_Scholing);
        } else {
            key = 0;
            SelectNext(ActiveControl(), true);
        }
    }
    if (SelectedExpenseField() == "OMSCHRIJVING") CapitalizeFirstKey(DBGrid_Scholing, key);
}

void TFrm_Hoofd::DBEdit4KeyPress(Control&, unsigned char& key)
{
    FilterShareKey(key);
}

void TFrm_Hoofd::DBEditDubbeleDrempelKeyPress(Control&, unsigned char& key)
{
    FilterYesNoKey(key);
}

void TFrm_Hoofd::DBEdit4Enter(Control& sender)
{
    HighlightEntry(static_cast<DBEdit&>(sender));
}

void TFrm_Hoofd::DBEdit4Exit(Control& sender)
{
    ClearEntryHighlight(static_cast<DBEdit&>(sender));
}

}  // namespace scholing
