#pragma once
// The window's status bars: a bar that carries child controls, and what its panels show. The
// first panel tells the state of the page's table; the second and third the declarant's name
// and role; a progress bar lies over the fourth.

#include <optional>
#include <string>

#include "forms/Geometry.h"
#include "forms/StatusBar.h"

namespace scholing {

class Canvas;
class ProgressBar;
class Table;
enum class DataSetState;

// A status bar that accepts child controls, so a progress bar can lie on one of its panels.
class TAdvStatusBar : public StatusBar {
public:
    TAdvStatusBar(Control* parent, std::string name);
};

// The first panel's text for a table state; none where the text stays as it was.
std::optional<std::string> StateText(DataSetState state);

// Sets the bar's first panel from the table's state, for the data sources' state changes.
void ShowTableState(StatusBar& bar, const Table& table);

// Draws the second or third panel of bar (a draw-panel event's panel and rectangle, on its
// canvas) for the call's declarant: 1 the taxpayer's CORRESP_NAAM and " Bel.plichtige", 2 the
// P_NAAM and " Partner", read from the taxpayer's current row; any other declarant nothing.
void DrawDeclarantPanel(StatusBar& bar, int panel, const Rect& rect, Canvas& canvas, int declarant,
                        const Table& taxpayer);

// Puts progressBar over the fourth panel of bar, 5 pixels less high than the bar, when that
// is the panel drawingBar is drawing. A draw-panel handler shared by several bars names its
// own bar as bar, so the others leave the progress bar where it is.
void PlaceProgressBar(ProgressBar& progressBar, StatusBar& bar, const StatusBar& drawingBar, int panel,
                      const Rect& rect);

}  // namespace scholing
