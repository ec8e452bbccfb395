#pragma once
// The main window Frm_Hoofd: a tool bar, a menu and three pages (the expense lines, the
// partner's share with the double-threshold answer, the overview of the computation). It
// hides the host's window while it is shown, opens the tables for the taxpayer, refuses to
// close while a required answer is missing, writes the results back when it closes and
// restores the host's window. It stands at the position the host pinned.

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "Hoofd/HoofdSurroundings.h"
#include "base/CallValues.h"
#include "calculation/CategoryTotals.h"
#include "controls/AdvStatusBar.h"
#include "controls/CaptionToolBar.h"
#include "controls/SumLineDBEdit.h"
#include "forms/DBEdit.h"
#include "forms/DBGrid.h"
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
#include "forms/TabSheet.h"

namespace scholing {

class TDataModule1;

// The window's components by their design names, each made with its design values
// (TFrm_HoofdDesign.cpp), in the order the design makes them: a parent before what lies on it.
struct TFrm_HoofdComponents {
    explicit TFrm_HoofdComponents(Form& form);
    TFrm_HoofdComponents(const TFrm_HoofdComponents&) = delete;
    TFrm_HoofdComponents& operator=(const TFrm_HoofdComponents&) = delete;

    static constexpr Size DesignClientSize{630, 479};

    FormScaler& GTDBForm1;
    MenuSkin& XPMenu1;
    MainMenu& MainMenu1;
    MenuItem& Aangifte1;
    MenuItem& Nieuw1;
    MenuItem& Afsluiten1;
    MenuItem& Help1;
    CaptionToolBar& ToolBar;
    SpeedButton& SpeedButton1;
    SpeedButton& SpeedButton2;
    SpeedButton& SpeedButton3;
    PageControl& PageControl1;

    TabSheet& TabSheet_Scholing;
    DBGrid& DBGrid_Scholing;
    Memo& Memo_Scholing;
    TAdvStatusBar& StatusBar_Scholing;
    ProgressBar& ProgressBar_Scholing;

    TabSheet& TabSheet_Aandeel;
    Panel& Panel_Aandeel;
    Label& Label3;
    DBEdit& DBEdit4;
    Label& LabelDubbeleDrempel;
    DBEdit& DBEditDubbeleDrempel;
    Memo& Memo1;
    TAdvStatusBar& StatusBar_Aandeel;

    TabSheet& TabSheet_Overzicht;
    Panel& Panel_Info;
    Panel& Panel_Overzicht1;
    Label& Label4;
    DBEdit& DBEdit1;
    Label& Label8;
    DBEdit& DBEdit5;
    Label& Label1;
    DBEdit& DBEdit9;
    Label& Label11;
    TDBLineEdit& DBLineEdit2;
    Label& Label6;
    DBEdit& DBEdit3;
    Label& Label5;
    DBEdit& DBEdit2;
    Label& Label2;
    TDBLineEdit& DBLineEdit1;
    Label& Label7;
    DBEdit& DBEdit6;
    RichEdit& RichEdit1;
    Panel& Panel_Overzicht2;
    Label& Label9;
    DBEdit& DBEdit7;
    Label& Label12;
    DBEdit& DBEdit8;
    TAdvStatusBar& StatusBar_Overzicht;
    ProgressBar& ProgressBar1;

    // Every label, for the layout pass.
    std::vector<Label*> Labels() const;
};

class TFrm_Hoofd : public Form, public TFrm_HoofdComponents {
public:
    // Builds the window at its design size and binds the data module's events; the creation
    // steps run when the builder calls Created().
    TFrm_Hoofd(Application& application, TDataModule1& dataModule, const HoofdSurroundings& surroundings);
    ~TFrm_Hoofd() override;

    // The call the window is shown for, given before the show; the creation steps run with the
    // previous call's.
    void SetCallValues(const CallValues& call) { call_ = call; }

    // Life cycle; the close query and the close in TFrm_HoofdClosing.cpp.
    void FormCreate(Form& sender);
    void FormShow(Form& sender);
    void GTDBForm1GTOnActivate(Form& sender);
    void GTDBForm1GTOnCloseQuery(Form& sender, bool& canClose);
    void FormClose(Form& sender);
    // The move rule: back to the pinned position at every reported move.
    void WMMove(Form& sender, Point topLeft);
    // A playback script ended and its close was refused: the window goes without writing back.
    void PlaybackEndedOpen(Form& sender);
    // The status bars (TFrm_HoofdStatus.cpp).
    void DtSrc_Pga_ScholingStateChange(const Table& lines);
    void DtSrc_ScholingAlgStateChange(const Table& answers);
    // Serves StatusBar_Scholing and StatusBar_Aandeel.
    void StatusBar_ScholingDrawPanel(StatusBar& sender, Canvas& canvas, int panel, const Rect& rect);
    void StatusBar_OverzichtDrawPanel(StatusBar& sender, Canvas& canvas, int panel, const Rect& rect);

    // The layout pass after every rescale (TFrm_HoofdLayout.cpp).
    void GTDBForm1GTOnResize(Form& sender);

    // Every error no other handler caught (TFrm_HoofdErrors.cpp).
    void HandleWindowError(const std::exception& error);

    // The pages, their focus rules and the sum-line colour (TFrm_HoofdPages.cpp).
    void PageControl1Changing(PageControl& sender, int newIndex, bool& allowChange);
    void PageControl1Change(PageControl& sender);
    void Memo_ScholingEnter(Control& sender);
    // Serves the overview's eight amounts: DBEdit1, DBEdit2, DBEdit3 and DBEdit5 to DBEdit9.
    void DBEdit1Enter(Control& sender);
    void RichEdit1Enter(Control& sender);
    // Serves both sum lines, DBLineEdit1 and DBLineEdit2.
    void DBLineEdit1Change(Control& sender);

    // The expense grid (TFrm_HoofdGrid.cpp).
    void DBGrid_ScholingDrawColumnCell(DBGrid& sender, Canvas& canvas, const Rect& rect, int dataCol,
                                       DBGridColumn& column, GridDrawState state);
    void DBGrid_ScholingEnter(Control& sender);
    void DBGrid_ScholingExit(Control& sender);
    void DBGrid_ScholingKeyDown(Control& sender, int& key, ShiftState shift);
    void DBGrid_ScholingKeyPress(Control& sender, unsigned char& key);
    void Tbl_Pga_ScholingNewRecord();
    void Nieuw1Click(MenuItem& sender);

    // The typed-character filters and the answer fields' highlight (TFrm_HoofdFilters.cpp).
    void GTDBForm1GTOnKeyPress(Control& sender, unsigned char& key);
    void DBEdit4KeyPress(Control& sender, unsigned char& key);
    void DBEditDubbeleDrempelKeyPress(Control& sender, unsigned char& key);
    // Both serve the two answers, DBEdit4 and DBEditDubbeleDrempel.
    void DBEdit4Enter(Control& sender);
    void DBEdit4Exit(Control& sender);

    // Keys, commands, the steps before every system command and the posting steps of the
    // closing paths (TFrm_HoofdCommands.cpp).
    void FormKeyDown(Control& sender, int& key, ShiftState shift);
    void Afsluiten1Click(MenuItem& sender);
    void Help1Click(MenuItem& sender);
    void SpeedButton1Click(Control& sender);
    void SpeedButton2Click(Control& sender);
    void SpeedButton3Click(Control& sender);
    void FormSystemCommand(Form& sender, SystemCommand command);
    void PageControl1Exit(Control& sender);
    // Posts what was changed in the record set behind the data-aware grid or edit itself (not
    // a control built on them); a row nobody changed stays as stored. Returns the set's name, empty for
    // any other control. Errors are shown as "Fout: " and leave `stored` false.
    std::string PostControlDataSet(Control& control, bool& stored);
    // After the expense lines were posted, the totals follow them. False when a post or the
    // totals could not be stored (the message has been shown).
    bool PostAndReaggregate(Control& control);

private:
    // The design values (TFrm_HoofdDesign.cpp).
    void LoadDesign();
    void BindEvents();

    void ShowExpensePage();
    void ShowSharePage();
    void ShowOverviewPage();
    // Page 1 with the focus on the double-threshold answer and the warning that it is missing.
    void AskForDoubleThreshold();
    bool DoubleThresholdAnswered() const;
    bool HasFiscalPartner() const;
    bool PostAndReaggregateFocused();
    void DrawDeclarant(StatusBar& bar, Canvas& canvas, int panel, const Rect& rect);
    void NormalizeLabelHeights();
    void LayoutExpenseGrid();
    void FitGridRowsToItsFont();
    void AskToDeleteExpenseLine();
    // Bad input of the focused field cleared and marked red; false when nothing was repaired.
    bool RepairFocusedInput(const std::exception& error);
    // The field of a data-aware edit cleared and the edit marked red.
    bool ClearedAndMarked(Control& edit, Field& field);
    void RestoreHostWindow();
    // The help memo for the grid's selected column.
    void ShowExpenseHelp();
    // The field of the grid's selected column, by name; empty when none is selected.
    std::string SelectedExpenseField() const;
    // The category totals follow the stored lines again, when they are stale. Totals that
    // money cannot hold refuse nothing: refusing the page change or the close over them would
    // keep the user in the window for good. False when the totals could not be stored.
    bool Reaggregate();
    CategoryTotals Totals();
    // Once a call: the same totals fail on every read after the first.
    void ReportTotalsOutOfRange();
    void ShowReaggregationProgress(int position, int maximum);

    // The closing paths (TFrm_HoofdClosing.cpp). A closing path's storing steps, returning
    // false when they failed and said so, raising when they failed unreported. The first failure
    // keeps the window, as any failed store does; a further one, a fault that persists, offers
    // to leave without storing and says what would be lost.
    void StoreBeforeLeaving(const std::function<bool()>& store);

    class SettingsTarget;
    struct HostWindowRestorer;

    TDataModule1& dataModule_;
    HoofdSurroundings surroundings_;
    CallValues call_;
    bool totalsOutOfRangeReported_ = false;
    bool storingFailed_ = false;
    bool leavingWithoutStoring_ = false;
};

}  // namespace scholing
