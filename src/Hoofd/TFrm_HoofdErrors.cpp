// The window's handler of every error that no other handler caught: bad input in the focused
// field is cleared and marked red without a word (a fault of the file is never taken for it); totals that money cannot hold are reported
// once a call; everything else is shown.

#include "Hoofd/TFrm_Hoofd.h"
#include "base/Errors.h"
#include "environment/ColorScheme.h"
#include "forms/Application.h"
#include "forms/InplaceEditor.h"
#include "tablestore/Field.h"

namespace scholing {

void TFrm_Hoofd::HandleWindowError(const std::exception& error)
{
    if (IsExactly<IntegerOverflowError>(error)) {
        ReportTotalsOutOfRange();
        return;
    }
    const bool repaired = RepairFocusedInput(error);
    if (!repaired || IsExactly<Error>(error)) GetApplication().ShowException(error);
}

void TFrm_Hoofd::ReportTotalsOutOfRange()
{
    if (totalsOutOfRangeReported_) return;
    totalsOutOfRangeReported_ = true;
    GetApplication().Show("De totalen van de bedragen zijn te groot om te berekenen. Verbeter of verwijder de te "
                          "grote bedragen.",
                          MessageIcon::Error, MessageButtons::Ok);
}

bool TFrm_Hoofd::RepairFocusedInput(const std::exception& error)
{
    Control* focused = ActiveControl();
    if (!focused) return false;
    InplaceEditor* editor = DBGrid_Scholing.GetInplaceEditor();
    bool repaired = false;
    if (IsExactly<ConversionError>(error) || IsExactly<InputMaskError>(error)) {
        if (editor && focused == editor) {
            editor->SetText("");
            editor->SetColor(RepairedInputColor);
            repaired = true;
        } else if (Field* field = focused->EditedField()) {
            repaired = ClearedAndMarked(*focused, *field);
        }
    }
    // A file that cannot be written says nothing about what was typed: clearing it would lose
    // the input without a word. The window's one data grid, not its cell editor.
    if (focused == &DBGrid_Scholing && !dynamic_cast<const StorageError*>(&error)) {
        // A grid without a cell editor or field to clear keeps the error, which is then shown.
        try {
            if (!editor || !DBGrid_Scholing.SelectedField()) return repaired;
            editor->SetText("");
            DBGrid_Scholing.SelectedField()->Clear();
            editor->SetColor(RepairedInputColor);
            repaired = true;
        } catch (const std::exception&) {
        }
    }
    return repaired;
}

bool TFrm_Hoofd::ClearedAndMarked(Control& edit, Field& field)
{
    try {
        field.Clear();
    } catch (const std::exception&) {
        return false;
    }
    edit.SetColor(RepairedInputColor);
    return true;
}

}  // namespace scholing
