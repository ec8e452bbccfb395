/*
 * Fills the status bar's panels: the table's state as text, the declarant's name and role by owner
 * drawing, and a progress bar laid over the last one. The functions share the panel indices below,
 * which must match the order of the bar's panels.
 */
#include "controls/AdvStatusBar.h"

#include "base/Declarant.h"
#include "environment/ColorScheme.h"
#include "forms/Canvas.h"
#include "forms/ProgressBar.h"
#include "tablestore/Field.h"
#include "tablestore/Table.h"

namespace scholing {

namespace {

constexpr int StatePanel = 0;
constexpr int NamePanel = 1;
constexpr int RolePanel = 2;
constexpr int ProgressPanel = 3;

}  // namespace

TAdvStatusBar::TAdvStatusBar(Control* parent, std::string name) : StatusBar(parent, std::move(name))
{
    SetAcceptsControls(true);
}

std::optional<std::string> StateText(DataSetState state)
{
    switch (state) {
    case DataSetState::Inactive: return "Niet Actief";
    case DataSetState::Browse: return "Bladeren";
    case DataSetState::Edit: return "Wijzigen";
    case DataSetState::Insert: return "Invoegen";
    // SetKey shows the same text as Inactive.
    case DataSetState::SetKey: return "Niet Actief";
    case DataSetState::CalcFields: return "Calc";
    }
    return std::nullopt;
}

void ShowTableState(StatusBar& bar, const Table& table)
{
    // A state without a text leaves the panel as it was.
    if (const std::optional<std::string> text = StateText(table.State())) bar.SetPanelText(StatePanel, *text);
}

void DrawDeclarantPanel(StatusBar& bar, int panel, const Rect& rect, Canvas& canvas, int declarant,
                        const Table& taxpayer)
{
    // Both panels are switched to owner drawing on every call, before the test that returns for
    // other panels.
    bar.SetPanelStyle(NamePanel, PanelStyle::OwnerDraw);
    bar.SetPanelStyle(RolePanel, PanelStyle::OwnerDraw);
    if (panel != NamePanel && panel != RolePanel) return;
    canvas.GetFont().color = DeclarantTextColor;
    std::string text;
    if (panel == NamePanel) {
        // The name is read only for the matching declarant; any other value leaves text empty and
        // nothing is drawn.
        if (declarant == Declarant::Taxpayer) text = " " + taxpayer.FieldByName("CORRESP_NAAM").AsString();
        if (declarant == Declarant::Partner) text = " " + taxpayer.FieldByName("P_NAAM").AsString();
    } else {
        if (declarant == Declarant::Taxpayer) text = " Bel.plichtige";
        if (declarant == Declarant::Partner) text = " Partner";
    }
    if (!text.empty()) canvas.TextOut(rect.TopLeft(), text);
}

void PlaceProgressBar(ProgressBar& progressBar, StatusBar& bar, const StatusBar& drawingBar, int panel,
                      const Rect& rect)
{
    // Bars are compared by address, so a draw of another bar, or of another panel, does not move
    // the progress bar.
    if (&drawingBar != &bar || panel != ProgressPanel) return;
    bar.SetPanelStyle(ProgressPanel, PanelStyle::OwnerDraw);
    // Position and width follow the panel, but the height comes from the whole bar: 25 high gives
    // 20.
    progressBar.SetBounds(rect.left, rect.top, rect.Width(), bar.Height() - 5);
}

}  // namespace scholing
