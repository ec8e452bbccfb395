/*
 * Builds the main window, ties its controls and the data module to the handler methods, and
 * carries out the creation, show, activation and move steps. The constructor loads the design and
 * then binds the events; FormCreate applies settings, colours and icon, and FormShow prepares the
 * window for the call held in call_. That call supplies the host window to hide, the taxpayer
 * whose tables are opened and the position WMMove enforces. The data module and the application
 * call back into this window, so the destructor has to detach it from both.
 */
#include "Hoofd/TFrm_Hoofd.h"

#include "DataModule/TDataModule1.h"
#include "base/ErrorTrap.h"
#include "calculation/CategoryTotals.h"
#include "environment/AliasDirectory.h"
#include "environment/ColorScheme.h"
#include "environment/SetFormatSettings.h"
#include "environment/WindowSettings.h"
#include "environment/WindowSettingsTarget.h"
#include "forms/Application.h"
#include "forms/IconFile.h"

namespace scholing {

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
    // Inside this class the name Backend means this method, so the return type needs its
    // namespace.
    scholing::Backend& Backend() const { return window_.GetApplication().GetBackend(); }

    TFrm_Hoofd& window_;
};

// Form is the first base, so it is fully built when the components receive it as their parent.
TFrm_Hoofd::TFrm_Hoofd(Application& application, TDataModule1& dataModule, const HoofdSurroundings& surroundings)
    : Form(application, "Frm_Hoofd"),
      TFrm_HoofdComponents(static_cast<Form&>(*this)),
      dataModule_(dataModule),
      surroundings_(surroundings)
{
    // The scaler starts from the design size: it must not see the window being laid out.
    SetScaler(nullptr);
    LoadDesign();
    SetScaler(&GTDBForm1);
    // Bound after the design is loaded, so positions and values set while loading reach no handler
    // of a half-built window.
    BindEvents();
}

TFrm_Hoofd::~TFrm_Hoofd()
{
    // These callbacks capture this window and are stored in objects it does not own. Left in
    // place, a later record change, error or key press would call into a destroyed window.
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

    // The handler receives allow by reference, so it can refuse the page change.
    PageControl1.OnChanging = [this](PageControl& p, int newIndex, bool& allow) {
        PageControl1Changing(p, newIndex, allow);
    };
    PageControl1.OnChange = [this](Control&) { PageControl1Change(PageControl1); };

    Memo_Scholing.OnEnter = [this](Control& c) { Memo_ScholingEnter(c); };
    // DBEdit4 is left out because it is an answer field, not an overview amount; it gets its own
    // enter and exit handlers below.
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
    // key is passed by reference here and in the key-press handlers, so a handler can change or
    // swallow what was typed.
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
    // Set before the settings are applied, so an error that reaches the application from here on
    // goes to HandleWindowError.
    GetApplication().OnException = [this](const std::exception& error) { HandleWindowError(error); };
    SettingsTarget target(*this);
    ApplyWindowSettings(surroundings_.settings, target);
    GetApplication().SetIcon(DecodeIconFile(surroundings_.rawResource("PIJL")));
    // Holds until the first activation, which picks the colour by whether there is a fiscal
    // partner.
    ToolBar.SetColor(ToolBarColorAtCreation);
    XPMenu1.SetIconBackColor(MenuIconBackColor);
    XPMenu1.SetSelectColor(MenuSelectColor);
    XPMenu1.SetCheckedColor(MenuCheckedColor);
    XPMenu1.SetColor(MenuColor);
    // Must precede the opening of the tables, which happens in FormShow.
    dataModule_.GetSession().SetNetworkControlDirectory(AliasDirectory(dataModule_.GetSession(), TDataModule1::Alias));
}

void TFrm_Hoofd::FormShow(Form& sender)
{
    // The window system may have placed the window before this call's position was known.
    WMMove(sender, BoundsRect().TopLeft());
    // RestoreHostWindow shows the same handle again when the window closes or a playback ends.
    GetApplication().GetBackend().SetForeignWindowVisible(call_.hostWindowHandle, false);
    // Both flags belong to one call. If leavingWithoutStoring_ stayed true from an earlier one,
    // StoreBeforeLeaving would return at once and nothing of this call would be stored.
    storingFailed_ = false;
    leavingWithoutStoring_ = false;
    PageControl1.SetActivePageIndex(0);
    FitGridRowsToItsFont();
    // Failures are reported inside and leave the sets closed, so success is read from TablesLinked
    // rather than caught here.
    dataModule_.OpenAndLinkTables(call_);
    if (dataModule_.TablesLinked()) {
        RunTrapped({"Fout in berekening Studiekosten"}, GetApplication(), [this] {
            // The flag survives from call to call and may describe another taxpayer's lines, so it
            // is derived anew from what is stored. If the comparison raises, the error is shown
            // and the assignment is skipped.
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
    DrawToolBarCaption(ToolBar, partner ? "BELASTINGPLICHTIGE & PARTNER" : "BELASTINGPLICHTIGE", ToolBarCaptionColor);
}

bool TFrm_Hoofd::HasFiscalPartner() const
{
    // Only an exact "J" counts as a partner; an empty field or any other text means none. The
    // close query relies on this too: without a partner it fills in "N" for a missing threshold
    // answer instead of asking.
    return dataModule_.Tbl_Belastingplichtige.FieldByName("FISCAAL_PARTNER").AsString() == "J";
}

void TFrm_Hoofd::WMMove(Form&, Point)
{
    // Compares the actual position, not the reported one, and keeps the size. The test also ends
    // the recursion when SetBounds reports a move itself: pinned at 100,50 and dragged to 120,50,
    // the window is put back once, and the next report finds 100,50 and does nothing.
    if (Left() != call_.pinnedLeft || Top() != call_.pinnedTop)
        SetBounds(call_.pinnedLeft, call_.pinnedTop, Width(), Height());
}

}  // namespace scholing
