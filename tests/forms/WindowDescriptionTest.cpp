// The test form described as text: the lines of its controls as each page shows them.

#include <sstream>
#include <string>
#include <vector>

#include "forms/TestFormFixture.h"
#include "forms/WindowDescription.h"

namespace scholing {
namespace {

class WindowDescriptionTest : public TestFormFixture {
protected:
    // The tables are open before a test adds any rows, so rows inserted later need a Refresh() to
    // be seen.
    WindowDescriptionTest() { OpenTables(); }

    // Hides the fixture's own Lines(), which gives the data set; the tests here reach that through
    // database.lines. Splitting at line breaks works because the description escapes those inside
    // captions and texts, so a control keeps to one line.
    std::vector<std::string> Lines()
    {
        std::istringstream in(DescribeWindow(ui.form));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The line of the control of that name, whatever its depth.
    std::string LineOf(const std::string& name)
    {
        // The space after the name is part of the comparison, so a name that merely begins another
        // does not match: "Label3" would not find "Label30". The search starts behind the
        // indentation, and the first match wins.
        for (const std::string& line : Lines())
            if (line.compare(line.find_first_not_of(' '), name.size() + 1, name + " ") == 0) return line;
        // A readable text in place of an empty one, so the failed comparison names the control
        // that was not described.
        return "(no line for " + name + ")";
    }
};

TEST_F(WindowDescriptionTest, TheGridShowsItsTitlesAndRowsWithTheCurrentCellInTheColoursItsCellsArePaintedIn)
{
    database.Exec("INSERT INTO \"Regels.db\" (CAT, OMSCHRIJVING, BEDRAG) VALUES ('1', 'Boeken', -120), "
                  "('2', 'Reiskosten', 80)");
    database.lines.Refresh();
    ui.form.ShowForm();
    // Down makes row 2 current and Tab moves on to its second cell. The description marks that
    // cell with an asterisk and a darker background than the rest of the row. The red of the
    // negative amount belongs to row 1 only.
    Key(Key::Down);
    Key(Key::Tab);
    EXPECT_EQ(LineOf("DBGrid_Regels"),
              "      DBGrid_Regels DBGrid 1,44,620,241 focused bg=255,255,255"
              R"( titles "CAT" bg=0,128,192 fg=255,255,255 "OMSCHRIJVING" bg=0,128,192 fg=255,255,255)"
              R"( "BEDRAG" bg=0,128,192 fg=255,255,255)"
              R"( row 1 "1" "Boeken" "-120" fg=255,0,0)"
              R"( row 2 current "2" bg=0,114,168 fg=255,255,255 *"Reiskosten" bg=0,94,138 fg=255,255,255)"
              R"( "80" bg=0,114,168 fg=255,255,255)");
    EXPECT_EQ(LineOf("Memo_Regels"), R"(      Memo_Regels Memo 2,284,621,145 bg=0,106,157 fg=255,255,255 "Kolom OMSCHRIJVING")");
    EXPECT_EQ(LineOf("StatusBar_Regels"), R"(      StatusBar_Regels ChildStatusBar 2,434,626,21 "Bladeren" " Bel.plichtige" "")");

    // Typing opens the cell editor, and "B" takes the place of "Reiskosten". The editor has no
    // name, so its line starts with a dash.
    Type("B");
    EXPECT_EQ(LineOf("-"), R"(        - InplaceEditor 34,87,450,20 focused "B")") << "the cell editor, inside the grid";
}

TEST_F(WindowDescriptionTest, OneLinePerVisibleControlIndentedByDepthHiddenOnesLeftOut)
{
    ui.form.ShowForm();
    ui.pages.SelectPage(1);
    // Hidden while its page is showing, so its line has to go for its own sake and not because of
    // the page.
    ui.noteEdit.Hide();
    ui.choiceEdit.SetFocus();
    Type("J");
    // The focus moves here last, so this edit alone is marked as focused.
    ui.shareEdit.SetFocus();
    Type("40");
    // The whole list is compared, so an extra line fails as surely as a missing one. The other two
    // pages appear only as captions on the line of the page control, where the asterisk marks the
    // active one.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           R"(TestForm Form 0,0,630,479 bg=192,192,192 fg=0,0,0 "Testformulier")",
                           R"(  ToolBar ToolBar 0,0,630,42 bg=168,168,168)",
                           R"(    SpeedButton1 SpeedButton 2,2,40,40)",
                           R"(    SpeedButton2 SpeedButton 42,2,40,40)",
                           R"(    SpeedButton3 SpeedButton 82,2,40,40)",
                           R"(  PageControl1 PageControl 0,42,630,437 "Regels" *"Aandeel in %" "Overzicht")",
                           R"(    TabSheet_Aandeel TabSheet 2,44,626,411)",
                           R"(      Panel_Aandeel Panel 4,48,619,365 bg=0,101,149 fg=255,255,255)",
                           R"(        Label3 Label 16,80,100,13 "Aandeel Partner")",
                           R"(        DBEdit4 DBEdit 240,72,121,21 focused bg=255,255,255 fg=0,0,0 "40")",
                           R"(        Label4 Label 16,128,100,13 "Keuze")",
                           R"(        DBEditKeuze DBEdit 240,120,61,21 bg=255,255,255 fg=0,0,0 "J")",
                       }));
}

// The expected lines are raw literals, so their backslashes are characters of the description
// itself. The single backslash in the path comes out doubled, and the caption's CR and LF come out
// as four visible characters.
TEST_F(WindowDescriptionTest, QuotesBackslashesAndLineBreaksAreEscapedAndAMemoKeepsItsBlankLines)
{
    ui.form.ShowForm();
    ui.pages.SelectPage(2);
    ui.infoPanel.SetCaption(" INFORMATIE\r\n");
    // Two line breaks in a row enclose an empty line, which has to come out as a pair of quotes
    // with nothing between them.
    ui.richEdit.SetText("Uw aftrek is berekend.\n\nZie \"Overzicht\" in C:\\Temp.");
    EXPECT_EQ(LineOf("Panel_Info"), R"(      Panel_Info Panel 3,42,621,21 bg=255,0,0 fg=255,255,255 " INFORMATIE\r\n")");
    EXPECT_EQ(LineOf("RichEdit1"),
              R"(      RichEdit1 RichEdit 15,349,315,45 bg=255,255,255 "Uw aftrek is berekend." "" "Zie \"Overzicht\" in C:\\Temp.")");
}

}  // namespace
}  // namespace scholing
