#include "Hoofd/TFrm_Hoofd.h"

#include "DataModule/PendingEdits.h"
#include "DataModule/TDataModule1.h"
#include "Hoofd/IconFile.h"
#include "base/ErrorTrap.h"
#include "base/Errors.h"
#include "calculation/CategoryTotals.h"
#include "controls/ExpenseGrid.h"
#include "environment/AliasDirectory.h"
#include "environment/ColorScheme.h"
#include "environment/SetFormatSettings.h"
#include "environment/WindowSettings.h"
#include "environment/WindowSettingsTarget.h"
#include "forms/Application.h"

namespace scholing {

namespace {

constexpr char DoubleThresholdMissing[] =
    "Let op: U heeft de vraag over toepassing dubbele drempel nog NIET ingevuld.";

}  // namespace

// The five window settings as they apply to the window, each at once.
class TFrm_Hoofd::SettingsTarget final : public WindowSettingsTarget {
public:
    explicit SettingsTarget(TFrm_Hoofd& window) : window_(window) {}

    int ScreenWidth() const override { return Backend().ScreenSize().width; }
    int ScreenHeight() const override { return Backend().ScreenSize().height; }
    void SetLeft(int left) override { window_.SetLeft(left); }
    void SetTop(int top) override { window_.SetTop(top); }
    void SetWidth(int width) override { window_.SetWidth(width); }
    void SetHeight(int height) override { window_.SetHeight(height); }
    // The pages follow a new tab height at once; the pass lays their contents out on them again.
    void SetTabHeight(int tabHeight) override
    {
        window_.PageControl1.SetTabHeight(tabHeight);
        window_.GTDBForm1GTOnResize(window_);
    }

private:
    scholing::Backend& Backend() const { return window_.GetApplication().GetBackend(); }

    TFrm_Hoofd& window_;
};

TFrm_Hoofd::TFrm_Hoofd(Application& application, TDataModule1& dataModule, const HoofdSurroundings& surroundings)
    : Form(application, "Frm_Hoofd"),
      GTDBForm1(Make<FormScaler>(*this, "GTDBForm1", DesignClientSize)),
      XPMenu1(Make<MenuSkin>("XPMenu1")),
      MainMenu1(Make<MainMenu>(*this, "MainMenu1")),
      Aangifte1(Make<MenuItem>("Aangifte1", "Aangifte")),
      Nieuw1(Make<MenuItem>("Nieuw1", "Nieuw")),
      Afsluiten1(Make<MenuItem>("Afsluiten1", "Afsluiten")),
      Help1(Make<MenuItem>("Help1", "Help")),
      ToolBar(Make<CaptionToolBar>(this, "ToolBar")),
      SpeedButton1(Make<SpeedButton>(&ToolBar, "SpeedButton1")),
      SpeedButton2(Make<SpeedButton>(&ToolBar, "SpeedButton2")),
      SpeedButton3(Make<SpeedButton>(&ToolBar, "SpeedButton3")),
      PageControl1(Make<PageControl>(this, "PageControl1")),
      TabSheet_Scholing(Make<TabSheet>(PageControl1, "TabSheet_Scholing", "Scholingsuitgaven")),
      DBGrid_Scholing(Make<DBGrid>(&TabSheet_Scholing, "DBGrid_Scholing")),
      Memo_Scholing(Make<Memo>(&TabSheet_Scholing, "Memo_Scholing")),
      StatusBar_Scholing(Make<TAdvStatusBar>(&TabSheet_Scholing, "StatusBar_Scholing")),
      ProgressBar_Scholing(Make<ProgressBar>(&StatusBar_Scholing, "ProgressBar_Scholing")),
      TabSheet_Aandeel(Make<TabSheet>(PageControl1, "TabSheet_Aandeel", "Aandeel in %")),
      Panel_Aandeel(Make<Panel>(&TabSheet_Aandeel, "Panel_Aandeel")),
      Label3(Make<Label>(&Panel_Aandeel, "Label3", "Aandeel Partner")),
      DBEdit4(Make<DBEdit>(&Panel_Aandeel, "DBEdit4")),
      LabelDubbeleDrempel(Make<Label>(&Panel_Aandeel, "LabelDubbeleDrempel", "Dubbele drempel toepassen")),
      DBEditDubbeleDrempel(Make<DBEdit>(&Panel_Aandeel, "DBEditDubbeleDrempel")),
      Memo1(Make<Memo>(&Panel_Aandeel, "Memo1")),
      StatusBar_Aandeel(Make<TAdvStatusBar>(&TabSheet_Aandeel, "StatusBar_Aandeel")),
      TabSheet_Overzicht(Make<TabSheet>(PageControl1, "TabSheet_Overzicht", "Overzicht")),
      Panel_Info(Make<Panel>(&TabSheet_Overzicht, "Panel_Info")),
      Panel_Overzicht1(Make<Panel>(&TabSheet_Overzicht, "Panel_Overzicht1")),
      Label4(Make<Label>(&Panel_Overzicht1, "Label4", "Belastingpl. studiekosten    ")),
      DBEdit1(Make<DBEdit>(&Panel_Overzicht1, "DBEdit1")),
      Label8(Make<Label>(&Panel_Overzicht1, "Label8", "Standaard studieperiode    ")),
      DBEdit5(Make<DBEdit>(&Panel_Overzicht1, "DBEdit5")),
      Label1(Make<Label>(&Panel_Overzicht1, "Label1", "Partner studiekosten    ")),
      DBEdit9(Make<DBEdit>(&Panel_Overzicht1, "DBEdit9")),
      Label11(Make<Label>(&Panel_Overzicht1, "Label11", "Standaard studieperiode    ")),
      DBLineEdit2(Make<TDBLineEdit>(&Panel_Overzicht1, "DBLineEdit2")),
      Label6(Make<Label>(&Panel_Overzicht1, "Label6", "Totaal studiekosten    ")),
      DBEdit3(Make<DBEdit>(&Panel_Overzicht1, "DBEdit3")),
      Label5(Make<Label>(&Panel_Overzicht1, "Label5", "Af: vergoeding    ")),
      DBEdit2(Make<DBEdit>(&Panel_Overzicht1, "DBEdit2")),
      Label2(Make<Label>(&Panel_Overzicht1, "Label2", "Af: drempel")),
      DBLineEdit1(Make<TDBLineEdit>(&Panel_Overzicht1, "DBLineEdit1")),
      Label7(Make<Label>(&Panel_Overzicht1, "Label7", "Totaal studiekosten    ")),
      DBEdit6(Make<DBEdit>(&Panel_Overzicht1, "DBEdit6")),
      RichEdit1(Make<RichEdit>(&Panel_Overzicht1, "RichEdit1")),
      Panel_Overzicht2(Make<Panel>(&TabSheet_Overzicht, "Panel_Overzicht2")),
      Label9(Make<Label>(&Panel_Overzicht2, "Label9", "Aandeel belastingplichtige     ")),
      DBEdit7(Make<DBEdit>(&Panel_Overzicht2, "DBEdit7")),
      Label12(Make<Label>(&Panel_Overzicht2, "Label12", "Aandeel partner   ")),
      DBEdit8(Make<DBEdit>(&Panel_Overzicht2, "DBEdit8")),
      StatusBar_Overzicht(Make<TAdvStatusBar>(&TabSheet_Overzicht, "StatusBar_Overzicht")),
      ProgressBar1(Make<ProgressBar>(&StatusBar_Overzicht, "ProgressBar1")),
      dataModule_(dataModule),
      surroundings_(surroundings)
{
    // The scaler starts from the design size: it must not see the window being laid out.
    SetScaler(nullptr);
    LoadDesign();
    SetScaler(&GTDBForm1);
    BindEvents();
}

TFrm_Hoofd::~TFrm_Hoofd()
{
    dataModule_.OnNewRecord = nullptr;
    dataModule_.OnInfoText = nullptr;
    dataModule_.OnExpenseStateChange = nullptr;
    dataModule_.OnShareStateChange = nullptr;
    GetApplication().OnException = nullptr;
    GetApplication().BeforeUserInput = nullptr;
}

void TFrm_Hoofd::BindEvents()
{
    dataModule_.OnNewRecord = [this] { Tbl_Pga_ScholingNewRecord(); };
    dataModule_.OnInfoText = [this](const std::string& text) { RichEdit1.SetText(text); };
    dataModule_.OnExpenseStateChange = [this](const Table& t) { DtSrc_Pga_ScholingStateChange(t); };
    dataModule_.OnShareStateChange = [this](const Table& t) { DtSrc_ScholingAlgStateChange(t); };
    // Another adviser may have the same household open.
    GetApplication().BeforeUserInput = [this] { dataModule_.FollowOtherWriters(); };

    OnCreate = [this](Form& f) { FormCreate(f); };
    OnShow = [this](Form& f) { FormShow(f); };
    OnActivate = [this](Form& f) { GTDBForm1GTOnActivate(f); };
    OnCloseQuery = [this](Form& f, bool& canClose) { GTDBForm1GTOnCloseQuery(f, canClose); };
    OnClose = [this](Form& f) { FormClose(f); };
    OnMoved = [this](Form& f, Point topLeft) { WMMove(f, topLeft); };
    OnResize = [this](Form& f) { GTDBForm1GTOnResize(f); };
    OnPlaybackEndedOpen = [this](Form& f) { PlaybackEndedOpen(f); };

    PageControl1.OnChanging = [this](PageControl& p, int newIndex, bool& allow) {
        PageControl1Changing(p, newIndex, allow);
    };
    PageControl1.OnChange = [this](Control&) { PageControl1Change(PageControl1); };

    Memo_Scholing.OnEnter = [this](Control& c) { Memo_ScholingEnter(c); };
    for (DBEdit* amount : {&DBEdit1, &DBEdit2, &DBEdit3, &DBEdit5, &DBEdit6, &DBEdit7, &DBEdit8, &DBEdit9})
        amount->OnEnter = [this](Control& c) { DBEdit1Enter(c); };
    RichEdit1.OnEnter = [this](Control& c) { RichEdit1Enter(c); };
    for (TDBLineEdit* line : {&DBLineEdit1, &DBLineEdit2}) line->OnChange = [this](Control& c) { DBLineEdit1Change(c); };

    OnKeyPress = [this](Control& c, unsigned char& key) { GTDBForm1GTOnKeyPress(c, key); };
    DBGrid_Scholing.OnDrawColumnCell = [this](DBGrid& g, Canvas& canvas, const Rect& rect, int dataCol,
                                              DBGridColumn& column, GridDrawState state) {
        DBGrid_ScholingDrawColumnCell(g, canvas, rect, dataCol, column, state);
    };
    DBGrid_Scholing.OnEnter = [this](Control& c) { DBGrid_ScholingEnter(c); };
    DBGrid_Scholing.OnExit = [this](Control& c) { DBGrid_ScholingExit(c); };
    DBGrid_Scholing.OnKeyDown = [this](Control& c, int& key, ShiftState shift) { DBGrid_ScholingKeyDown(c, key, shift); };
    DBGrid_Scholing.OnKeyPress = [this](Control& c, unsigned char& key) { DBGrid_ScholingKeyPress(c, key); };
    DBEdit4.OnKeyPress = [this](Control& c, unsigned char& key) { DBEdit4KeyPress(c, key); };
    DBEditDubbeleDrempel.OnKeyPress = [this](Control& c, unsigned char& key) { DBEditDubbeleDrempelKeyPress(c, key); };
    for (DBEdit* answer : {&DBEdit4, &DBEditDubbeleDrempel}) {
        answer->OnEnter = [this](Control& c) { DBEdit4Enter(c); };
        answer->OnExit = [this](Control& c) { DBEdit4Exit(c); };
    }
    Nieuw1.OnClick = [this](MenuItem& m) { Nieuw1Click(m); };
    Afsluiten1.OnClick = [this](MenuItem& m) { Afsluiten1Click(m); };
    Help1.OnClick = [this](MenuItem& m) { Help1Click(m); };
    SpeedButton1.OnClick = [this](Control& c) { SpeedButton1Click(c); };
    SpeedButton2.OnClick = [this](Control& c) { SpeedButton2Click(c); };
    SpeedButton3.OnClick = [this](Control& c) { SpeedButton3Click(c); };
    OnKeyDown = [this](Control& c, int& key, ShiftState shift) { FormKeyDown(c, key, shift); };
    OnSystemCommand = [this](Form& f, SystemCommand command) { FormSystemCommand(f, command); };
    PageControl1.OnExit = [this](Control& c) { PageControl1Exit(c); };
    for (StatusBar* bar : {static_cast<StatusBar*>(&StatusBar_Scholing), static_cast<StatusBar*>(&StatusBar_Aandeel)}) {
        bar->OnDrawPanel = [this](StatusBar& b, Canvas& canvas, int panel, const Rect& rect) {
            StatusBar_ScholingDrawPanel(b, canvas, panel, rect);
        };
    }
    StatusBar_Overzicht.OnDrawPanel = [this](StatusBar& b, Canvas& canvas, int panel, const Rect& rect) {
        StatusBar_OverzichtDrawPanel(b, canvas, panel, rect);
    };
}

void TFrm_Hoofd::FormCreate(Form&)
{
    SetFormatSettings(dataModule_.GetSession().Formats());
    // The window has no automatic scrolling to switch off; the scaler's aspect ratio goes.
    GTDBForm1.SetKeepAspectRatio(false);
    GetApplication().OnException = [this](const std::exception& error) { HandleWindowError(error); };
    SettingsTarget target(*this);
    ApplyWindowSettings(surroundings_.settings, target);
    GetApplication().SetIcon(DecodeIconFile(surroundings_.rawResource("PIJL")));
    ToolBar.SetColor(ToolBarColorAtCreation);
    XPMenu1.SetIconBackColor(MenuIconBackColor);
    XPMenu1.SetSelectColor(MenuSelectColor);
    XPMenu1.SetCheckedColor(MenuCheckedColor);
    XPMenu1.SetColor(MenuColor);
    dataModule_.GetSession().SetNetworkControlDirectory(AliasDirectory(dataModule_.GetSession(), TDataModule1::Alias));
}

void TFrm_Hoofd::FormShow(Form& sender)
{
    // The window system may have placed the window before this call's position was known.
    WMMove(sender, BoundsRect().TopLeft());
    GetApplication().GetBackend().SetForeignWindowVisible(call_.hostWindowHandle, false);
    storingFailed_ = false;
    leavingWithoutStoring_ = false;
    PageControl1.SetActivePageIndex(0);
    FitGridRowsToItsFont();
    dataModule_.OpenAndLinkTables(call_);
    if (dataModule_.TablesLinked()) {
        RunTrapped({"Fout in berekening Studiekosten"}, GetApplication(), [this] {
            dataModule_.SetTotalsUpToDate(Totals().StoredTotalsFollowLines());
        });
        DBGrid_Scholing.SetFocus();
    }
    // A grid without lines paints no cell to write the memo.
    ShowExpenseHelp();
}

void TFrm_Hoofd::GTDBForm1GTOnActivate(Form&)
{
    const bool partner = HasFiscalPartner();
    ToolBar.SetColor(partner ? ToolBarColorTaxpayerAndPartner : ToolBarColorTaxpayerAlone);
    DrawToolBarCaption(ToolBar, partner ? "BELASTINGPLICHTIGE & PARTNER" : "BELASTINGPLICHTIGE", {0, 0, 0});
}

void TFrm_Hoofd::PageControl1Changing(PageControl&, int, bool&)
{
    NoEmptyRecord(DBGrid_Scholing, GetApplication());
    if (PageControl1.ActivePageIndex() != 0) return;
    // A line still being typed counts; it is stored with the totals it changes, in one commit.
    PendingEdits(dataModule_).PostWith([this] { Reaggregate(); });
}

CategoryTotals TFrm_Hoofd::Totals()
{
    return CategoryTotals(dataModule_, call_, GetApplication(), [this](int position, int maximum) {
        ShowReaggregationProgress(position, maximum);
    });
}

bool TFrm_Hoofd::Reaggregate()
{
    try {
        Totals().Reaggregate();
    } catch (const IntegerOverflowError&) {
        // Stored, but too large to read back: reported, and no reason to stay.
        ReportTotalsOutOfRange();
        return true;
    }
    return dataModule_.TotalsUpToDate();
}

void TFrm_Hoofd::ShowReaggregationProgress(int position, int maximum)
{
    ProgressBar_Scholing.SetMax(maximum);
    ProgressBar_Scholing.SetPosition(position);
    ProgressBar_Scholing.Repaint();
}

void TFrm_Hoofd::PageControl1Change(PageControl&)
{
    switch (PageControl1.ActivePageIndex()) {
    case 0: ShowExpensePage(); break;
    case 1: ShowSharePage(); break;
    case 2: ShowOverviewPage(); break;
    default: break;
    }
}

void TFrm_Hoofd::ShowExpensePage()
{
    SetCaption("Scholings uitgaven");
    DBGrid_Scholing.SetFocus();
    dataModule_.Tbl_Pga_Scholing.Last();
}

void TFrm_Hoofd::ShowSharePage()
{
    SetCaption("Scholings uitgaven algemeen");
    DBEdit4.SetFocus();
}

void TFrm_Hoofd::ShowOverviewPage()
{
    if (!DoubleThresholdAnswered()) {
        AskForDoubleThreshold();
        return;
    }
    // A line stored on a way out that was then refused has not reached the totals yet; the
    // overview never shows totals the lines do not give.
    if (!dataModule_.TotalsUpToDate()) Reaggregate();
    dataModule_.Tbl_Totalen.Refresh();
    SetCaption("Scholings uitgaven overzicht");
    PageControl1.SetFocus();
    for (DBEdit* amount : {&DBEdit1, static_cast<DBEdit*>(&DBLineEdit1), &DBEdit2, &DBEdit6, &DBEdit7, &DBEdit8})
        if (amount->Text().empty()) amount->ShowText("0");
}

void TFrm_Hoofd::AskForDoubleThreshold()
{
    PageControl1.SetActivePageIndex(1);
    ShowSharePage();
    DBEditDubbeleDrempel.SetFocus();
    GetApplication().Show(DoubleThresholdMissing, MessageIcon::Warning, MessageButtons::Ok);
}

bool TFrm_Hoofd::DoubleThresholdAnswered() const
{
    return !dataModule_.Tbl_Pga_ScholingAlg.FieldByName("DUBBELE_DREMPEL").IsNull();
}

bool TFrm_Hoofd::HasFiscalPartner() const
{
    return dataModule_.Tbl_Belastingplichtige.FieldByName("FISCAAL_PARTNER").AsString() == "J";
}

void TFrm_Hoofd::Memo_ScholingEnter(Control&)
{
    DBGrid_Scholing.SetFocus();
}

void TFrm_Hoofd::DBEdit1Enter(Control&)
{
    PageControl1.SetFocus();
}

void TFrm_Hoofd::RichEdit1Enter(Control&)
{
    PageControl1.SetFocus();
}

void TFrm_Hoofd::DBLineEdit1Change(Control& sender)
{
    static_cast<TDBLineEdit&>(sender).SetLineColor({255, 255, 255});
}

void TFrm_Hoofd::WMMove(Form&, Point)
{
    if (Left() != call_.pinnedLeft || Top() != call_.pinnedTop)
        SetBounds(call_.pinnedLeft, call_.pinnedTop, Width(), Height());
}

}  // namespace scholing
