// The window's design: every component made with its design properties, at the design
// client size, the runs of alike components as tables of their design values.

#include <optional>

#include "DataModule/TDataModule1.h"
#include "Hoofd/TFrm_Hoofd.h"
#include "environment/ColorScheme.h"
#include "forms/ToolPictures.h"

namespace scholing {

namespace {

// Sets up the main window in two steps. The TFrm_HoofdComponents constructor makes the components
// with their names, parents and captions; LoadDesign then gives them positions, fonts, colours and
// data bindings. The small Set functions hold what alike components share, and the tables in
// LoadDesign feed them the values that differ. Every position is in pixels at DesignClientSize and
// relative to the parent, and the resize pass later replaces several of them. The data-bound
// controls are tied here to the data module's sources, so the module must exist before LoadDesign
// runs.
Font SansSerif(bool bold, Color color = WindowTextColor)
{
    return Font{"MS Sans Serif", 11, bold, color};
}

// Fixes only the font and the position; width and height are left as the label has them.
void SetLabel(Label& label, int left, int top)
{
    label.SetFont(SansSerif(true, LabelColor));
    label.SetLeft(left);
    label.SetTop(top);
}

void SetStatusBar(TAdvStatusBar& bar, int nameWidth, int roleWidth)
{
    bar.SetAlign(Align::Bottom);
    bar.SetHeight(21);
    bar.SetFont(SansSerif(true));
    // Simple mode would show one single text in place of the four panels added below.
    bar.SetSimplePanel(false);
    bar.AddPanel({{}, 100, PanelStyle::Text});
    // Panels are numbered in the order they are added, from 0. The owner-drawn ones, 1 to 3, get
    // no text here: their content comes from the bars' draw handlers, which receive the panel's
    // index.
    bar.AddPanel({{}, nameWidth, PanelStyle::OwnerDraw});
    bar.AddPanel({{}, roleWidth, PanelStyle::OwnerDraw});
    bar.AddPanel({{}, 50, PanelStyle::OwnerDraw});
}

// Takes the rectangle apart into left, top, width and height, because SetBounds wants sizes and
// not the right and bottom edges.
void SetPanel(Panel& panel, Rect bounds, Color color)
{
    panel.SetBounds(bounds.left, bounds.top, bounds.Width(), bounds.Height());
    panel.SetBevelInner(Bevel::Raised);
    panel.SetBevelOuter(Bevel::Lowered);
    panel.SetColor(color);
    panel.SetFont(SansSerif(true, LabelColor));
    // An empty caption keeps the panel's face free for the labels and fields that lie on it.
    panel.SetCaption({});
}

// An amount of the overview: Courier New bold yellow, right-aligned, read-only, on the panel's
// colour.
void SetAmount(DBEdit& edit, DataSource& source, const char* field, int left, int top, int width)
{
    edit.SetBounds(left, top, width, 21);
    edit.SetDataSource(&source);
    edit.SetDataField(field);
    edit.SetFont(Font{"Courier New", 15, true, AmountTextColor});
    edit.SetBorderStyle(BorderStyle::None);
    // With the border gone and the parent's colour taken over, the field looks like text printed
    // on the panel, and follows when the panel gets another colour.
    edit.SetParentColor(true);
    edit.SetAlignment(TextAlign::Right);
    edit.SetReadOnly(true);
}

// Adds to a sum line what a plain amount lacks; the position, font and binding come from
// SetAmount. Black is only the starting colour, since DBLineEdit1Change gives the line another
// one.
void SetSumLine(TDBLineEdit& edit, const char* sign)
{
    edit.SetSign(sign);
    edit.SetLineAfstand(5);
    edit.SetSignSize(14);
    edit.SetSignHeight(22);
    edit.SetLineColor(Black);
    edit.SetLineDikte(0);
}

}  // namespace

// Each child takes its parent's address or reference, so a parent must be initialised before its
// children. C++ initialises members in the order the class declares them, not in the order of this
// list; keep the two the same when adding a component. The tab sheets are made in page order: 0
// expenses, 1 share, 2 overview, the indexes that the page handlers test. Menu items get no parent
// here; LoadDesign hangs them in the menu.
TFrm_HoofdComponents::TFrm_HoofdComponents(Form& form)
    : GTDBForm1(form.Make<FormScaler>(form, "GTDBForm1", DesignClientSize)),
      XPMenu1(form.Make<MenuSkin>("XPMenu1")),
      MainMenu1(form.Make<MainMenu>(form, "MainMenu1")),
      Aangifte1(form.Make<MenuItem>("Aangifte1", "Aangifte")),
      Nieuw1(form.Make<MenuItem>("Nieuw1", "Nieuw")),
      Afsluiten1(form.Make<MenuItem>("Afsluiten1", "Afsluiten")),
      Help1(form.Make<MenuItem>("Help1", "Help")),
      ToolBar(form.Make<CaptionToolBar>(&form, "ToolBar")),
      SpeedButton1(form.Make<SpeedButton>(&ToolBar, "SpeedButton1")),
      SpeedButton2(form.Make<SpeedButton>(&ToolBar, "SpeedButton2")),
      SpeedButton3(form.Make<SpeedButton>(&ToolBar, "SpeedButton3")),
      PageControl1(form.Make<PageControl>(&form, "PageControl1")),
      TabSheet_Scholing(form.Make<TabSheet>(PageControl1, "TabSheet_Scholing", "Scholingsuitgaven")),
      DBGrid_Scholing(form.Make<DBGrid>(&TabSheet_Scholing, "DBGrid_Scholing")),
      Memo_Scholing(form.Make<Memo>(&TabSheet_Scholing, "Memo_Scholing")),
      StatusBar_Scholing(form.Make<TAdvStatusBar>(&TabSheet_Scholing, "StatusBar_Scholing")),
      ProgressBar_Scholing(form.Make<ProgressBar>(&StatusBar_Scholing, "ProgressBar_Scholing")),
      TabSheet_Aandeel(form.Make<TabSheet>(PageControl1, "TabSheet_Aandeel", "Aandeel in %")),
      Panel_Aandeel(form.Make<Panel>(&TabSheet_Aandeel, "Panel_Aandeel")),
      Label3(form.Make<Label>(&Panel_Aandeel, "Label3", "Aandeel Partner")),
      DBEdit4(form.Make<DBEdit>(&Panel_Aandeel, "DBEdit4")),
      LabelDubbeleDrempel(form.Make<Label>(&Panel_Aandeel, "LabelDubbeleDrempel", "Dubbele drempel toepassen")),
      DBEditDubbeleDrempel(form.Make<DBEdit>(&Panel_Aandeel, "DBEditDubbeleDrempel")),
      Memo1(form.Make<Memo>(&Panel_Aandeel, "Memo1")),
      StatusBar_Aandeel(form.Make<TAdvStatusBar>(&TabSheet_Aandeel, "StatusBar_Aandeel")),
      TabSheet_Overzicht(form.Make<TabSheet>(PageControl1, "TabSheet_Overzicht", "Overzicht")),
      Panel_Info(form.Make<Panel>(&TabSheet_Overzicht, "Panel_Info")),
      Panel_Overzicht1(form.Make<Panel>(&TabSheet_Overzicht, "Panel_Overzicht1")),
      Label4(form.Make<Label>(&Panel_Overzicht1, "Label4", "Belastingpl. studiekosten    ")),
      DBEdit1(form.Make<DBEdit>(&Panel_Overzicht1, "DBEdit1")),
      Label8(form.Make<Label>(&Panel_Overzicht1, "Label8", "Standaard studieperiode    ")),
      DBEdit5(form.Make<DBEdit>(&Panel_Overzicht1, "DBEdit5")),
      Label1(form.Make<Label>(&Panel_Overzicht1, "Label1", "Partner studiekosten    ")),
      DBEdit9(form.Make<DBEdit>(&Panel_Overzicht1, "DBEdit9")),
      Label11(form.Make<Label>(&Panel_Overzicht1, "Label11", "Standaard studieperiode    ")),
      DBLineEdit2(form.Make<TDBLineEdit>(&Panel_Overzicht1, "DBLineEdit2")),
      Label6(form.Make<Label>(&Panel_Overzicht1, "Label6", "Totaal studiekosten    ")),
      DBEdit3(form.Make<DBEdit>(&Panel_Overzicht1, "DBEdit3")),
      Label5(form.Make<Label>(&Panel_Overzicht1, "Label5", "Af: vergoeding    ")),
      DBEdit2(form.Make<DBEdit>(&Panel_Overzicht1, "DBEdit2")),
      Label2(form.Make<Label>(&Panel_Overzicht1, "Label2", "Af: drempel")),
      DBLineEdit1(form.Make<TDBLineEdit>(&Panel_Overzicht1, "DBLineEdit1")),
      Label7(form.Make<Label>(&Panel_Overzicht1, "Label7", "Totaal studiekosten    ")),
      DBEdit6(form.Make<DBEdit>(&Panel_Overzicht1, "DBEdit6")),
      RichEdit1(form.Make<RichEdit>(&Panel_Overzicht1, "RichEdit1")),
      Panel_Overzicht2(form.Make<Panel>(&TabSheet_Overzicht, "Panel_Overzicht2")),
      Label9(form.Make<Label>(&Panel_Overzicht2, "Label9", "Aandeel belastingplichtige     ")),
      DBEdit7(form.Make<DBEdit>(&Panel_Overzicht2, "DBEdit7")),
      Label12(form.Make<Label>(&Panel_Overzicht2, "Label12", "Aandeel partner   ")),
      DBEdit8(form.Make<DBEdit>(&Panel_Overzicht2, "DBEdit8")),
      StatusBar_Overzicht(form.Make<TAdvStatusBar>(&TabSheet_Overzicht, "StatusBar_Overzicht")),
      ProgressBar1(form.Make<ProgressBar>(&StatusBar_Overzicht, "ProgressBar1"))
{
}

// Lists the twelve labels by hand, in the order they are made, so a label added to the constructor
// must be added here too. The method can be const and still hand out changeable labels because the
// members are references to components made on the form.
std::vector<Label*> TFrm_HoofdComponents::Labels() const
{
    return {&Label3, &LabelDubbeleDrempel, &Label4, &Label8, &Label1, &Label11, &Label6,
            &Label5, &Label2, &Label7, &Label9, &Label12};
}

// Meant to run once for a window: menu items, status panels and grid columns are added, not
// replaced, so a second run would add them again.
void TFrm_Hoofd::LoadDesign()
{
    TDataModule1& dm = dataModule_;

    SetCaption("Scholingsuitgaven");
    SetColor(WindowColor);
    SetFont(SansSerif(false));
    // Lets the form see a typed character before the focused control does, which the window's own
    // key handling, such as Enter working as Tab, depends on.
    SetKeyPreview(true);

    XPMenu1.SetFont(Font{"Tahoma", 11, true, Black});
    XPMenu1.SetIconWidth(24);
    Aangifte1.Add(Nieuw1);
    Aangifte1.Add(Afsluiten1);
    // Insert works on every page as a shortcut, but Nieuw1Click acts on it only on page 0.
    Nieuw1.SetShortcut(Key::Insert);
    Afsluiten1.SetShortcut(Key::F12);
    MainMenu1.Add(Aangifte1);
    MainMenu1.Add(Help1);
    MainMenu1.SetSkin(&XPMenu1);
    SetMenu(&MainMenu1);
    // Comes after SetMenu, because a menu bar lies outside the client area and attaching it later
    // could take its height from the design size.
    SetClientSize(DesignClientSize.width, DesignClientSize.height);

    ToolBar.SetFlat(true);
    ToolBar.SetEdgeBorders({true, true, true, false});
    ToolBar.SetButtonSize(40, 40);
    ToolBar.SetHeight(42);
    ToolBar.SetAutoSize(true);
    // The struct holds a reference to each button, so the loop below changes the real component
    // even though the table is const. Buttons are 40 wide and stand side by side, hence the lefts
    // 0, 40 and 80.
    const struct {
        SpeedButton& button;
        int left;
        Image picture;
    } buttons[] = {{SpeedButton1, 0, ToolPictures::EuroSign()},
                   {SpeedButton2, 40, ToolPictures::WasteBin()},
                   {SpeedButton3, 80, ToolPictures::PocketCalculator()}};
    for (const auto& [button, left, picture] : buttons) {
        button.SetBounds(left, 0, 40, 40);
        button.SetGlyph(picture);
        button.SetFlat(true);
    }

    PageControl1.SetAlign(Align::Client);
    // Starting values only: the resize pass computes both the tab height and the tab width anew.
    PageControl1.SetTabHeight(20);
    PageControl1.SetTabWidth(200);
    PageControl1.SetHotTrack(true);
    PageControl1.SetFont(SansSerif(true));
    // Keeps the Tab key among the fields of a page. The control can still be given the focus from
    // code, as ShowOverviewPage does.
    PageControl1.SetTabStop(false);

    // Page 0: the expense lines.
    DBGrid_Scholing.SetBounds(-1, 0, 620, 241);
    DBGrid_Scholing.SetFont(SansSerif(true));
    DBGrid_Scholing.SetDataSource(&dm.DtSrc_Pga_Scholing);
    // Options not named here keep their defaults. Because columnMoving lets the user drag columns,
    // code elsewhere must find a column by its field name and never by a fixed index.
    GridOptions options;
    options.colLines = false;
    options.tabs = true;
    options.columnMoving = true;
    DBGrid_Scholing.SetOptions(options);
    const Font titleFont{"MS Sans Serif", 15, true, White};
    // An absent width or alignment means that the setter is not called and the column keeps its
    // own. BEDRAG, for instance, gets width 64 and a right-aligned title, while its cell alignment
    // stays untouched. The widths last until LayoutExpenseGrid sets them by field name.
    const struct {
        const char* field;
        std::optional<int> width;
        std::optional<TextAlign> alignment;
        TextAlign titleAlignment;
    } columns[] = {{"CAT", std::nullopt, TextAlign::Center, TextAlign::Left},
                   {"OMSCHRIJVING", 522, TextAlign::Left, TextAlign::Left},
                   {"BEDRAG", 64, std::nullopt, TextAlign::Right}};
    for (const auto& design : columns) {
        DBGridColumn& column = DBGrid_Scholing.AddColumn(design.field);
        if (design.width) column.SetWidth(*design.width);
        if (design.alignment) column.SetAlignment(*design.alignment);
        column.SetTitleAlignment(design.titleAlignment);
        column.SetTitleFont(titleFont);
        column.SetTitleColor(ColumnTitleColor);
    }
    // Starts at 240 while the grid ends at 241, so the two overlap by one pixel and no gap shows.
    // The text is filled in by ShowExpenseHelp.
    Memo_Scholing.SetBounds(0, 240, 621, 145);
    Memo_Scholing.SetColor(ExpenseMemoColor);
    Memo_Scholing.SetFont(SansSerif(true, White));
    // The memo is for reading only in practice: Memo_ScholingEnter sends the focus straight back
    // to the grid.
    Memo_Scholing.SetTabStop(false);

    // The blue areas of pages 1 and 2.
    const struct {
        Panel& panel;
        Rect bounds;
        Color color;
    } panels[] = {{Panel_Aandeel, Rect::FromBounds(2, 4, 619, 365), SharePanelColor},
                  {Panel_Overzicht1, Rect::FromBounds(0, 21, 345, 366), ComputationPanelColor},
                  {Panel_Overzicht2, Rect::FromBounds(344, 20, 275, 365), SharesPanelColor}};
    // The third and fourth numbers of a row are width and height. Panel_Overzicht1 runs from 0 to
    // 345 and Panel_Overzicht2 starts at 344, so their borders share one pixel.
    for (const auto& [panel, bounds, color] : panels) SetPanel(panel, bounds, color);

    // Page 1: the partner's share and the double-threshold answer, each with its label.
    const struct {
        Label& label;
        int labelTop;
        DBEdit& edit;
        Rect bounds;
        const char* field;
        int tabOrder;
    } answers[] = {{Label3, 32, DBEdit4, Rect::FromBounds(236, 24, 121, 21), "AANDEELPARTNER", 0},
                   {LabelDubbeleDrempel, 80, DBEditDubbeleDrempel, Rect::FromBounds(236, 72, 61, 21),
                    "DUBBELE_DREMPEL", 2}};
    // In both rows the label sits 8 pixels below the top of its field (32 against 24, 80 against
    // 72), which centres the text beside it. Both fields edit the same source; DUBBELE_DREMPEL is
    // the one that must be filled before the overview opens.
    for (const auto& answer : answers) {
        SetLabel(answer.label, 12, answer.labelTop);
        answer.edit.SetFont(SansSerif(true));
        answer.edit.SetColor(AnswerColor);
        answer.edit.SetDataSource(&dm.DtSrc_ScholingAlg);
        answer.edit.SetBounds(answer.bounds.left, answer.bounds.top, answer.bounds.Width(), answer.bounds.Height());
        answer.edit.SetDataField(answer.field);
        answer.edit.SetTabOrder(answer.tabOrder);
    }
    Memo1.SetBounds(12, 268, 589, 57);
    Memo1.SetBorderStyle(BorderStyle::None);
    Memo1.SetParentColor(true);
    Memo1.SetFont(SansSerif(true, ShareMemoTextColor));
    Memo1.SetTabStop(false);
    Memo1.SetWordWrap(true);
    // Four lines, the third one blank. The last two literals have no comma between them, so the
    // compiler joins them into one line that the word wrap breaks to fit.
    Memo1.SetLines({"U moet alleen de dubbele drempel toepassen, indien zowel de belastingplichtige als ook de partner ",
                    "beiden (eigen) studiekosten willen opvoeren.   ", "",
                    "Dit doet u uiteraard alleen indien ook beiden met hun studiekosten boven de eigen drempel "
                    "uitkomen.   "});

    // Page 2: the computation laid out like a sum on paper, and the two shares beside it.
    Panel_Info.SetBounds(1, -2, 621, 21);
    // The leading space keeps the left-aligned text off the panel's edge.
    Panel_Info.SetCaption(" INFORMATIE");
    Panel_Info.SetAlignment(TextAlign::Left);
    Panel_Info.SetColor(InfoPanelColor);
    Panel_Info.SetFont(SansSerif(true, White));
    // The first eight rows lie on Panel_Overzicht1 and the last two on Panel_Overzicht2, so equal
    // tops, such as 20 for Label4 and Label9, do not collide. Amounts on one panel share left and
    // width, which lines up their right edges: 206 + 100 = 306 on the first, 172 + 90 = 262 on the
    // second. The two TDBLineEdit rows pass as ordinary DBEdits here.
    const struct {
        Label& label;
        int labelLeft;
        int labelTop;
        DBEdit& amount;
        int amountLeft;
        int amountTop;
        int amountWidth;
        const char* field;
    } amounts[] = {
        {Label4, 13, 20, DBEdit1, 206, 19, 100, "SCHOOL_CAT1"},
        {Label8, 13, 44, DBEdit5, 206, 43, 100, "SCHOOL_CAT2"},
        {Label1, 13, 76, DBEdit9, 206, 75, 100, "SCHOOL_CAT4"},
        {Label11, 13, 100, DBLineEdit2, 206, 99, 100, "SCHOOL_CAT3"},
        {Label6, 13, 140, DBEdit3, 206, 139, 100, "CALC_DREMPEL"},
        {Label5, 13, 182, DBEdit2, 206, 181, 100, "Calc_Vergoeding"},
        {Label2, 13, 220, DBLineEdit1, 206, 219, 100, "CALC_STUDIEDREMPEL"},
        {Label7, 13, 260, DBEdit6, 206, 260, 100, "CALC_TOTAAL"},
        {Label9, 15, 20, DBEdit7, 172, 18, 90, "CALC_DEELBELPL"},
        {Label12, 14, 50, DBEdit8, 172, 48, 90, "CALC_DEELPARTNER"},
    };
    for (const auto& row : amounts) {
        SetLabel(row.label, row.labelLeft, row.labelTop);
        SetAmount(row.amount, dm.DtSrc_Totalen, row.field, row.amountLeft, row.amountTop, row.amountWidth);
    }
    // The plus stands at the last of the four cost amounts, just above their total, and the minus
    // at the last deduction, just above the final total.
    SetSumLine(DBLineEdit2, "+");
    SetSumLine(DBLineEdit1, "-");
    RichEdit1.SetBounds(13, 305, 315, 45);
    RichEdit1.SetBorderStyle(BorderStyle::None);
    RichEdit1.SetParentColor(true);
    RichEdit1.SetFont(SansSerif(true, White));
    // Tab skips this text, and RichEdit1Enter passes the focus on when it is clicked.
    RichEdit1.SetTabStop(false);

    // The pages' status bars, the first and the last with a progress bar over the fourth panel.
    const struct {
        TAdvStatusBar& bar;
        int nameWidth;
        int roleWidth;
    } bars[] = {{StatusBar_Scholing, 200, 100}, {StatusBar_Aandeel, 200, 100}, {StatusBar_Overzicht, 250, 130}};
    for (const auto& [bar, nameWidth, roleWidth] : bars) SetStatusBar(bar, nameWidth, roleWidth);
    // The progress bars are children of their status bars, so lefts count from the bar's edge. The
    // panels before the fourth take 100 + 200 + 100 = 400 pixels on the first bar and 100 + 250 +
    // 130 = 480 on the last, which puts 424 and 492 inside the fourth. The draw handlers later
    // hand the panel's real rectangle to PlaceProgressBar.
    const struct {
        ProgressBar& bar;
        Rect bounds;
    } progressBars[] = {{ProgressBar_Scholing, Rect::FromBounds(424, 6, 150, 8)},
                        {ProgressBar1, Rect::FromBounds(492, 8, 106, 10)}};
    for (const auto& [bar, bounds] : progressBars) {
        bar.SetBounds(bounds.left, bounds.top, bounds.Width(), bounds.Height());
        // For ProgressBar_Scholing the 100 is provisional: ShowReaggregationProgress sets the
        // maximum at each step.
        bar.SetRange(0, 100);
    }

    PageControl1.SetActivePageIndex(0);
}

}  // namespace scholing
