// The status bars: the state of each page's table, the declarant's name and role, and the
// progress bars over the fourth panels.

#include "DataModule/TDataModule1.h"
#include "Hoofd/TFrm_Hoofd.h"

namespace scholing {

void TFrm_Hoofd::DtSrc_Pga_ScholingStateChange(const Table& lines)
{
    ShowTableState(StatusBar_Scholing, lines);
}

void TFrm_Hoofd::DtSrc_ScholingAlgStateChange(const Table& answers)
{
    ShowTableState(StatusBar_Aandeel, answers);
}

void TFrm_Hoofd::StatusBar_ScholingDrawPanel(StatusBar& sender, Canvas& canvas, int panel, const Rect& rect)
{
    DrawDeclarant(sender, canvas, panel, rect);
    PlaceProgressBar(ProgressBar_Scholing, StatusBar_Scholing, sender, panel, rect);
}

void TFrm_Hoofd::StatusBar_OverzichtDrawPanel(StatusBar& sender, Canvas& canvas, int panel, const Rect& rect)
{
    DrawDeclarant(StatusBar_Overzicht, canvas, panel, rect);
    PlaceProgressBar(ProgressBar1, StatusBar_Overzicht, sender, panel, rect);
}

void TFrm_Hoofd::DrawDeclarant(StatusBar& bar, Canvas& canvas, int panel, const Rect& rect)
{
    // Without its tables the call has no taxpayer row to name.
    const Table& taxpayer = dataModule_.Tbl_Belastingplichtige;
    if (taxpayer.Active()) DrawDeclarantPanel(bar, panel, rect, canvas, call_.aangeverNr, taxpayer);
}

void TFrm_Hoofd::ShowReaggregationProgress(int position, int maximum)
{
    ProgressBar_Scholing.SetMax(maximum);
    ProgressBar_Scholing.SetPosition(position);
    ProgressBar_Scholing.Repaint();
}

}  // namespace scholing
