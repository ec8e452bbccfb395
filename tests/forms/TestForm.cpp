/*
 * Builds a complete form in its constructor: first all controls, then their properties, area by
 * area. The controls are made through the form and held here as references, while the data-aware
 * ones are bound to the record sets of the database passed in. Two handlers do work during
 * painting: the grid's picks the cell colours and updates the memo, and the status bar's places
 * the progress bar. Both handlers and the one for new records keep pointers or references to this
 * object or the database, so both must stay in place for as long as the form can call them.
 */
#include "forms/TestForm.h"

#include "forms/Canvas.h"
#include "forms/ToolPictures.h"
#include "tablestore/Field.h"

namespace scholing {

// Members are initialised in the order the header declares them, whatever the order written here.
// A parent must therefore be declared before its children: toolBar before its buttons, statusBar
// before progressBar, sharePanel before its edits. Moving a declaration in the header could pass
// on a reference that is not yet bound.
TestForm::TestForm(Application& application, TempDatabase& database)
    : form(application.CreateForm<Form>("TestForm")),
      scaler(form.Make<FormScaler>(form, "Scaler", Size{630, 479})),
      skin(form.Make<MenuSkin>("MenuSkin")),
      menu(form.Make<MainMenu>(form, "MainMenu1")),
      aangifte(form.Make<MenuItem>("Aangifte1", "Aangifte")),
      nieuw(form.Make<MenuItem>("Nieuw1", "Nieuw")),
      afsluiten(form.Make<MenuItem>("Afsluiten1", "Afsluiten")),
      help(form.Make<MenuItem>("Help1", "Help")),
      toolBar(form.Make<ToolBar>(&form, "ToolBar")),
      euroButton(form.Make<SpeedButton>(&toolBar, "SpeedButton1")),
      binButton(form.Make<SpeedButton>(&toolBar, "SpeedButton2")),
      calculatorButton(form.Make<SpeedButton>(&toolBar, "SpeedButton3")),
      pages(form.Make<PageControl>(&form, "PageControl1")),
      linesSheet(form.Make<TabSheet>(pages, "TabSheet_Regels", "Regels")),
      shareSheet(form.Make<TabSheet>(pages, "TabSheet_Aandeel", "Aandeel in %")),
      overviewSheet(form.Make<TabSheet>(pages, "TabSheet_Overzicht", "Overzicht")),
      grid(form.Make<DBGrid>(&linesSheet, "DBGrid_Regels")),
      memo(form.Make<Memo>(&linesSheet, "Memo_Regels")),
      statusBar(form.Make<ChildStatusBar>(&linesSheet, "StatusBar_Regels")),
      progressBar(form.Make<ProgressBar>(&statusBar, "ProgressBar_Regels")),
      sharePanel(form.Make<Panel>(&shareSheet, "Panel_Aandeel")),
      shareLabel(form.Make<Label>(&sharePanel, "Label3", "Aandeel Partner")),
      shareEdit(form.Make<DBEdit>(&sharePanel, "DBEdit4")),
      choiceLabel(form.Make<Label>(&sharePanel, "Label4", "Keuze")),
      choiceEdit(form.Make<DBEdit>(&sharePanel, "DBEditKeuze")),
      noteEdit(form.Make<Edit>(&sharePanel, "Edit_Notitie")),
      infoPanel(form.Make<Panel>(&overviewSheet, "Panel_Info")),
      richEdit(form.Make<RichEdit>(&overviewSheet, "RichEdit1"))
{
    form.SetCaption("Testformulier");
    // Lets the form's own key handlers see a key before the focused control does.
    form.SetKeyPreview(true);

    menu.SetSkin(&skin);
    aangifte.Add(nieuw);
    aangifte.Add(afsluiten);
    nieuw.SetShortcut(Key::Insert);
    afsluiten.SetShortcut(Key::F12);
    menu.Add(aangifte);
    menu.Add(help);
    form.SetMenu(&menu);
    // The same size as the scaler's reference above, so the bounds set below are meant for a ratio
    // of 1. Change the two together.
    form.SetClientSize(630, 479);

    toolBar.SetColor({168, 168, 168});
    toolBar.SetEdgeBorders({true, true, true, false});
    toolBar.SetFlat(true);
    toolBar.SetButtonSize(40, 40);
    toolBar.SetAutoSize(true);
    const Image pictures[] = {ToolPictures::EuroSign(), ToolPictures::WasteBin(), ToolPictures::PocketCalculator()};
    SpeedButton* buttons[] = {&euroButton, &binButton, &calculatorButton};
    // Pictures and buttons are paired by index, and the buttons stand side by side at 0, 40 and
    // 80.
    for (int i = 0; i < 3; ++i) {
        buttons[i]->SetBounds(40 * i, 0, 40, 40);
        buttons[i]->SetGlyph(pictures[i]);
    }

    pages.SetAlign(Align::Client);
    pages.SetTabHeight(20);
    pages.SetTabWidth(200);
    pages.SetHotTrack(true);
    Font bold;
    bold.bold = true;
    pages.SetFont(bold);

    grid.SetBounds(-1, 0, 620, 241);
    grid.SetDataSource(&database.linesSource);
    GridOptions options;
    options.tabs = true;
    options.colLines = false;
    grid.SetOptions(options);
    grid.SetFont({"MS Sans Serif", 11, true, {0, 0, 0}});
    grid.SetDefaultRowHeight(20);
    const Font titleFont{"MS Sans Serif", 15, true, White};
    // A width of 0 stands for "not set": the loop then leaves the column the width it got from
    // AddColumn.
    const struct {
        const char* field;
        int width;
        TextAlign title;
    } columns[] = {{"CAT", 0, TextAlign::Left}, {"OMSCHRIJVING", 450, TextAlign::Left}, {"BEDRAG", 64, TextAlign::Right}};
    for (const auto& c : columns) {
        DBGridColumn& column = grid.AddColumn(c.field);
        if (c.width > 0) column.SetWidth(c.width);
        column.SetTitleAlignment(c.title);
        column.SetTitleFont(titleFont);
        column.SetTitleColor({0, 128, 192});
    }
    // Centres the cells of CAT only; its title stays left-aligned from the loop.
    grid.Column(0).SetAlignment(TextAlign::Center);
    // As the window's record rule: a new line starts in the first column.
    database.lines.OnNewRecord = [this](Table&) { grid.SetSelectedIndex(0); };
    // Runs for each cell and only sets colours before handing the cell to the default drawing. The
    // order of the steps decides which colour wins.
    grid.OnDrawColumnCell = [this, &database](DBGrid& sender, Canvas& canvas, const Rect& rect, int dataCol,
                                              DBGridColumn& column, GridDrawState state) {
        Table& table = database.lines;
        // Set first, so that the white of the current line can replace it: a negative amount shows
        // red only on the other lines.
        if (column.FieldName() == "BEDRAG" && table.FieldByName("BEDRAG").AsCurrency() < Currency{})
            canvas.GetFont().color = Red;
        const bool editing = table.State() == DataSetState::Edit || table.State() == DataSetState::Insert;
        // The + 1 turns a record index counted from 0 into a grid row below the titles: index 2
        // matches row 3.
        if (sender.ActiveRecord() + 1 == sender.Row()) {
            canvas.SetBrushColor(editing ? Silver : LineBlue);
            canvas.GetFont().color = White;
            // Comes after the line's colour and overrides it, so the focused cell is darker than
            // the rest of its line, in edit state as well.
            if (state.focused) canvas.SetBrushColor(editing ? Grey : CellBlue);
        } else {
            canvas.SetBrushColor(White);
        }
        // Must follow the choices above, because it draws with the brush and font they left on the
        // canvas.
        sender.DefaultDrawColumnCell(canvas, rect, dataCol, column, state);
        // Refreshed with the cells, so the memo names the column selected at the last drawing.
        memo.SetLines({"Kolom " + sender.Column(sender.SelectedIndex()).FieldName()});
    };

    memo.SetBounds(0, 240, 621, 145);
    memo.SetColor({0, 106, 157});
    memo.SetFont({"MS Sans Serif", 11, true, White});
    // Keeps Tab from stopping at the memo.
    memo.SetTabStop(false);

    statusBar.SetHeight(21);
    statusBar.SetFont({"MS Sans Serif", 11, true, {0, 0, 0}});
    statusBar.AddPanel({"Bladeren", 100});
    statusBar.AddPanel({"", 200, PanelStyle::OwnerDraw});
    statusBar.AddPanel({"", 50, PanelStyle::OwnerDraw});
    // Panel 0 has a plain text and needs no drawing here. The progress bar gets its bounds from
    // the rectangle of panel 2 on each drawing, so it follows the panel when the form is resized;
    // at the height of 21 it is 16 high.
    statusBar.OnDrawPanel = [this](StatusBar& bar, Canvas& canvas, int panel, const Rect& rect) {
        if (panel == 1) canvas.TextOut(rect.TopLeft(), " Bel.plichtige");
        if (panel == 2) progressBar.SetBounds(rect.left, rect.top, rect.Width(), bar.Height() - 5);
    };
    progressBar.SetRange(0, 6);

    sharePanel.SetBounds(2, 4, 619, 365);
    sharePanel.SetBevelInner(Bevel::Raised);
    sharePanel.SetBevelOuter(Bevel::Lowered);
    sharePanel.SetColor(PanelBlue);
    sharePanel.SetFont({"MS Sans Serif", 11, true, White});
    shareLabel.SetBounds(12, 32, 100, 13);
    shareEdit.SetBounds(236, 24, 121, 21);
    shareEdit.SetDataSource(&database.generalSource);
    shareEdit.SetDataField("AANDEEL");
    shareEdit.SetFont({"MS Sans Serif", 11, true, {0, 0, 0}});
    choiceLabel.SetBounds(12, 80, 100, 13);
    choiceEdit.SetBounds(236, 72, 61, 21);
    choiceEdit.SetDataSource(&database.generalSource);
    choiceEdit.SetDataField("KEUZE");
    choiceEdit.SetFont({"MS Sans Serif", 11, true, {0, 0, 0}});
    noteEdit.SetBounds(236, 120, 200, 21);
    // The tag tells the scaler to leave this font alone, while the bounds still scale.
    noteEdit.SetTag(1);
    noteEdit.SetFont({"MS Sans Serif", 11, false, {0, 0, 0}});

    infoPanel.SetBounds(1, -2, 621, 21);
    infoPanel.SetCaption(" INFORMATIE");
    infoPanel.SetAlignment(TextAlign::Left);
    infoPanel.SetColor(Red);
    infoPanel.SetBevelOuter(Bevel::None);
    infoPanel.SetFont({"MS Sans Serif", 11, true, White});
    richEdit.SetBounds(13, 305, 315, 45);
    richEdit.SetText("Uw aftrek is berekend.");
}

}  // namespace scholing
