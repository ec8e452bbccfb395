// The window's design: every component with its design properties, at the design client size.

#include <optional>

#include "DataModule/TDataModule1.h"
#include "Hoofd/TFrm_Hoofd.h"
#include "forms/ToolPictures.h"

namespace scholing {

namespace {

constexpr Color White{255, 255, 255};
constexpr Color Yellow{255, 255, 0};
constexpr Color Black{0, 0, 0};
constexpr Color Silver{192, 192, 192};

Font SansSerif(bool bold, Color color = Black)
{
    return Font{"MS Sans Serif", 11, bold, color};
}

void SetLabel(Label& label, int left, int top)
{
    label.SetFont(SansSerif(true, White));
    label.SetLeft(left);
    label.SetTop(top);
}

void SetStatusBar(TAdvStatusBar& bar, int nameWidth, int roleWidth)
{
    bar.SetAlign(Align::Bottom);
    bar.SetHeight(21);
    bar.SetFont(SansSerif(true));
    bar.SetSimplePanel(false);
    bar.AddPanel({{}, 100, PanelStyle::Text});
    bar.AddPanel({{}, nameWidth, PanelStyle::OwnerDraw});
    bar.AddPanel({{}, roleWidth, PanelStyle::OwnerDraw});
    bar.AddPanel({{}, 50, PanelStyle::OwnerDraw});
}

void SetPanel(Panel& panel, Rect bounds, Color color)
{
    panel.SetBounds(bounds.left, bounds.top, bounds.Width(), bounds.Height());
    panel.SetBevelInner(Bevel::Raised);
    panel.SetBevelOuter(Bevel::Lowered);
    panel.SetColor(color);
    panel.SetFont(SansSerif(true, White));
    panel.SetCaption({});
}

// An amount of the overview: Courier New bold yellow, right-aligned, on the panel's colour.
void SetAmount(DBEdit& edit, DataSource& source, const char* field, int left, int top, int width, bool readOnly)
{
    edit.SetBounds(left, top, width, 21);
    edit.SetDataSource(&source);
    edit.SetDataField(field);
    edit.SetFont(Font{"Courier New", 15, true, Yellow});
    edit.SetBorderStyle(BorderStyle::None);
    edit.SetParentColor(true);
    edit.SetAlignment(TextAlign::Right);
    edit.SetReadOnly(readOnly);
}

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

void TFrm_Hoofd::LoadDesign()
{
    TDataModule1& dm = dataModule_;

    SetCaption("Scholingsuitgaven");
    SetColor(Silver);
    SetFont(SansSerif(false));
    SetKeyPreview(true);

    XPMenu1.SetFont(Font{"Tahoma", 11, true, Black});
    XPMenu1.SetIconWidth(24);
    Aangifte1.Add(Nieuw1);
    Aangifte1.Add(Afsluiten1);
    Nieuw1.SetShortcut(Key::Insert);
    Afsluiten1.SetShortcut(Key::F12);
    MainMenu1.Add(Aangifte1);
    MainMenu1.Add(Help1);
    MainMenu1.SetSkin(&XPMenu1);
    SetMenu(&MainMenu1);
    SetClientSize(DesignClientSize.width, DesignClientSize.height);

    ToolBar.SetFlat(true);
    ToolBar.SetEdgeBorders({true, true, true, false});
    ToolBar.SetButtonSize(40, 40);
    ToolBar.SetHeight(42);
    ToolBar.SetAutoSize(true);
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
    PageControl1.SetTabHeight(20);
    PageControl1.SetTabWidth(200);
    PageControl1.SetHotTrack(true);
    PageControl1.SetFont(SansSerif(true));
    PageControl1.SetTabStop(false);

    // Page 0: the expense lines.
    DBGrid_Scholing.SetBounds(-1, 0, 620, 241);
    DBGrid_Scholing.SetFont(SansSerif(true));
    DBGrid_Scholing.SetDataSource(&dm.DtSrc_Pga_Scholing);
    GridOptions options;
    options.colLines = false;
    options.tabs = true;
    options.columnMoving = true;
    DBGrid_Scholing.SetOptions(options);
    const Font titleFont{"MS Sans Serif", 15, true, White};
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
        column.SetTitleColor({0, 128, 192});
    }
    Memo_Scholing.SetBounds(0, 240, 621, 145);
    Memo_Scholing.SetColor({0, 106, 157});
    Memo_Scholing.SetFont(SansSerif(true, White));
    Memo_Scholing.SetTabStop(false);
    SetStatusBar(StatusBar_Scholing, 200, 100);
    ProgressBar_Scholing.SetBounds(424, 6, 150, 8);
    ProgressBar_Scholing.SetRange(0, 100);

    // Page 1: the partner's share and the double-threshold answer.
    SetPanel(Panel_Aandeel, Rect::FromBounds(2, 4, 619, 365), {0, 101, 149});
    SetLabel(Label3, 12, 32);
    SetLabel(LabelDubbeleDrempel, 12, 80);
    for (DBEdit* edit : {&DBEdit4, &DBEditDubbeleDrempel}) {
        edit->SetFont(SansSerif(true));
        edit->SetColor(White);
        edit->SetDataSource(&dm.DtSrc_ScholingAlg);
    }
    DBEdit4.SetBounds(236, 24, 121, 21);
    DBEdit4.SetDataField("AANDEELPARTNER");
    DBEditDubbeleDrempel.SetBounds(236, 72, 61, 21);
    DBEditDubbeleDrempel.SetDataField("DUBBELE_DREMPEL");
    Memo1.SetBounds(12, 268, 589, 57);
    Memo1.SetBorderStyle(BorderStyle::None);
    Memo1.SetParentColor(true);
    Memo1.SetFont(SansSerif(true, Yellow));
    Memo1.SetTabStop(false);
    Memo1.SetWordWrap(true);
    Memo1.SetLines({"U moet alleen de dubbele drempel toepassen, indien zowel de belastingplichtige als ook de partner ",
                    "beiden (eigen) studiekosten willen opvoeren.   ", "",
                    "Dit doet u uiteraard alleen indien ook beiden met hun studiekosten boven de eigen drempel "
                    "uitkomen.   "});
    DBEdit4.SetTabOrder(0);
    DBEditDubbeleDrempel.SetTabOrder(2);
    SetStatusBar(StatusBar_Aandeel, 200, 100);

    // Page 2: the computation laid out like a sum on paper.
    Panel_Info.SetBounds(1, -2, 621, 21);
    Panel_Info.SetCaption(" INFORMATIE");
    Panel_Info.SetAlignment(TextAlign::Left);
    Panel_Info.SetColor({255, 0, 0});
    Panel_Info.SetFont(SansSerif(true, White));
    SetPanel(Panel_Overzicht1, Rect::FromBounds(0, 21, 345, 366), {0, 106, 157});
    SetPanel(Panel_Overzicht2, Rect::FromBounds(344, 20, 275, 365), {0, 128, 192});

    DataSource& totals = dm.DtSrc_Totalen;
    const struct {
        Label& label;
        int labelTop;
        DBEdit& amount;
        int amountTop;
        const char* field;
        bool readOnly;
    } rows[] = {
        {Label4, 20, DBEdit1, 19, "SCHOOL_CAT1", true},
        {Label8, 44, DBEdit5, 43, "SCHOOL_CAT2", true},
        {Label1, 76, DBEdit9, 75, "SCHOOL_CAT4", true},
        {Label11, 100, DBLineEdit2, 99, "SCHOOL_CAT3", true},
        {Label6, 140, DBEdit3, 139, "CALC_DREMPEL", true},
        {Label5, 182, DBEdit2, 181, "Calc_Vergoeding", true},
        {Label2, 220, DBLineEdit1, 219, "CALC_STUDIEDREMPEL", true},
        {Label7, 260, DBEdit6, 260, "CALC_TOTAAL", true},
    };
    for (const auto& row : rows) {
        SetLabel(row.label, 13, row.labelTop);
        SetAmount(row.amount, totals, row.field, 206, row.amountTop, 100, row.readOnly);
    }
    SetSumLine(DBLineEdit2, "+");
    SetSumLine(DBLineEdit1, "-");
    RichEdit1.SetBounds(13, 305, 315, 45);
    RichEdit1.SetBorderStyle(BorderStyle::None);
    RichEdit1.SetParentColor(true);
    RichEdit1.SetFont(SansSerif(true, White));
    RichEdit1.SetTabStop(false);

    SetLabel(Label9, 15, 20);
    SetAmount(DBEdit7, totals, "CALC_DEELBELPL", 172, 18, 90, true);
    SetLabel(Label12, 14, 50);
    SetAmount(DBEdit8, totals, "CALC_DEELPARTNER", 172, 48, 90, true);

    SetStatusBar(StatusBar_Overzicht, 250, 130);
    ProgressBar1.SetBounds(492, 8, 106, 10);
    ProgressBar1.SetRange(0, 100);

    PageControl1.SetActivePageIndex(0);
}

}  // namespace scholing
