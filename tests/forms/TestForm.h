#pragma once
// A form with every control the window uses, laid out like the window, bound to the tables of
// a TempDatabase: a menu with shortcuts, a tool bar with three picture buttons, three pages
// (a grid with its help memo and a status bar carrying a progress bar; a panel with two
// data-aware edits, labels and a plain edit; an information panel with a rich-text display).
// The grid draws its cells the window's way: the current line on blue (silver while the lines
// are edited), a negative amount in red elsewhere.

#include "forms/Application.h"
#include "forms/DBEdit.h"
#include "forms/DBGrid.h"
#include "forms/Edit.h"
#include "forms/Form.h"
#include "forms/FormScaler.h"
#include "forms/Label.h"
#include "forms/MainMenu.h"
#include "forms/Memo.h"
#include "forms/MenuItem.h"
#include "forms/MenuSkin.h"
#include "forms/PageControl.h"
#include "forms/Panel.h"
#include "forms/ProgressBar.h"
#include "forms/RichEdit.h"
#include "forms/SpeedButton.h"
#include "forms/StatusBar.h"
#include "forms/TabSheet.h"
#include "forms/ToolBar.h"
#include "forms/TempDatabase.h"

namespace scholing {

// A status bar that may carry a progress bar, as the window's own bar does.
class ChildStatusBar : public StatusBar {
public:
    ChildStatusBar(Control* parent, std::string name) : StatusBar(parent, std::move(name)) { SetAcceptsControls(true); }
};

struct TestForm {
    TestForm(Application& application, TempDatabase& database);

    static constexpr Color LineBlue{0, 114, 168};
    static constexpr Color CellBlue{0, 94, 138};
    static constexpr Color Silver{192, 192, 192};
    static constexpr Color Grey{128, 128, 128};
    static constexpr Color White{255, 255, 255};
    static constexpr Color Red{255, 0, 0};
    static constexpr Color PanelBlue{0, 101, 149};

    Form& form;
    FormScaler& scaler;
    MenuSkin& skin;
    MainMenu& menu;
    MenuItem& aangifte;
    MenuItem& nieuw;
    MenuItem& afsluiten;
    MenuItem& help;
    ToolBar& toolBar;
    SpeedButton& euroButton;
    SpeedButton& binButton;
    SpeedButton& calculatorButton;
    PageControl& pages;
    TabSheet& linesSheet;
    TabSheet& shareSheet;
    TabSheet& overviewSheet;
    DBGrid& grid;
    Memo& memo;
    ChildStatusBar& statusBar;
    ProgressBar& progressBar;
    Panel& sharePanel;
    Label& shareLabel;
    DBEdit& shareEdit;
    Label& choiceLabel;
    DBEdit& choiceEdit;
    Edit& noteEdit;
    Panel& infoPanel;
    RichEdit& richEdit;
};

}  // namespace scholing
