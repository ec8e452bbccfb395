// The character filters over every Windows-1252 character, the expense grid's column rule
// following the field when the columns stand in another order, and the capital at the start
// of a description.

#include "controls/InputFilters.h"

#include <functional>
#include <optional>
#include <string>

#include "base/Windows1252.h"
#include "forms/DBGrid.h"
#include "forms/FormFixture.h"
#include "forms/InplaceEditor.h"
#include "forms/TempDatabase.h"
#include "forms/TestFormFixture.h"

namespace scholing {
namespace {

// Runs the key filters over all 256 byte values, then types into real grids to check that a rule
// follows the current field or the caret. A filter takes the key by reference and changes it in
// place: zero drops the character, another value replaces it. Each fixture calls a filter from an
// OnKeyPress handler, on the grid in one and on the form in the other. Results are read from the
// cell editor's text or from the stored table.
TEST(InputFiltersTest, EachFilterKeepsExactlyItsCharacters)
{
    const std::string numeric = "\b%'-0123456789";
    // \b is a complete one-character escape, so the digits after it stay separate characters.
    // Written as a hex escape, it would take the following digits into itself.
    const std::string category = "\b124567";
    struct Case {
        const char* name;
        // std::function lets plain functions and the lambdas that carry a field name share one
        // table.
        std::function<void(unsigned char&)> filter;
        std::optional<std::string> keeps;  // none: every character passes unchanged
        bool upperCasesPlainLetters = false;
    };
    const auto column = [](std::string field) {
        // The field name is captured by copy, because the parameter is gone once column has
        // returned.
        return [field](unsigned char& key) { FilterExpenseColumnKey(field, key); };
    };
    const Case cases[] = {
        {"FilterNumericKey", FilterNumericKey, numeric},
        {"FilterShareKey", FilterShareKey, "\b%',-.0123456789"},
        {"FilterYesNoKey", FilterYesNoKey, "\bJN", true},
        {"FilterCategoryKey", FilterCategoryKey, category},
        {"column CAT", column("CAT"), category},
        {"column BEDRAG", column("BEDRAG"), numeric},
        {"column OMSCHRIJVING", column("OMSCHRIJVING"), std::nullopt},
        {"column NR", column("NR"), std::nullopt},
        {"no column", column(""), std::nullopt},
    };
    for (const Case& c : cases) {
        // An int counter, since an unsigned char would wrap from 255 to 0 and the loop would not
        // end.
        for (int code = 0; code < 256; ++code) {
            unsigned char key = static_cast<unsigned char>(code);
            c.filter(key);
            unsigned char expected = static_cast<unsigned char>(code);
            // ASCII capitals lie 32 below the small letters: j (106) is expected as J (74) and
            // kept, while a becomes A, which is not in the set, and so 0.
            if (c.upperCasesPlainLetters && code >= 'a' && code <= 'z') expected = static_cast<unsigned char>(code - 32);
            if (c.keeps && (code == 0 || c.keeps->find(static_cast<char>(expected)) == std::string::npos)) expected = 0;
            EXPECT_EQ(key, expected) << c.name << ", character " << code;
        }
    }
}

// The expense grid with its columns dragged into another order.
class SwappedColumnsTest : public FormFixture {
protected:
    SwappedColumnsTest()
    {
        grid.SetBounds(0, 0, 600, 200);
        GridOptions options;
        options.tabs = true;
        grid.SetOptions(options);
        grid.SetDataSource(&database.linesSource);
        // CAT and BEDRAG have changed places against the usual order, so a rule tied to the
        // column's index would apply the category set to the amount.
        for (const char* field : {"BEDRAG", "OMSCHRIJVING", "CAT"}) grid.AddColumn(field);
        grid.OnKeyPress = [this](Control&, unsigned char& key) {
            // Looked up again at each key, so the rule changes as soon as Tab selects another
            // column.
            FilterExpenseColumnKey(grid.Column(grid.SelectedIndex()).FieldName(), key);
        };
    }

    TempDatabase database;
    DBGrid& grid = form.Make<DBGrid>(&form, "DBGrid_Scholing");
};

TEST_F(SwappedColumnsTest, TheColumnRuleFollowsTheFieldNotThePosition)
{
    database.lines.Open();
    Show();
    grid.SetFocus();
    // The amount's set has no comma, so 7,5 arrives as 75 and reads back as 75.0.
    Type("7,5");  // BEDRAG, first column
    Key(Key::Tab);
    Type("x,3");  // OMSCHRIJVING
    Key(Key::Tab);
    // 8 and 3 are not in the category set, which leaves the 5.
    Type("835");  // CAT, last column
    // No Tab follows the last cell, so Post has to take along the text still in the cell editor.
    database.lines.Post();
    EXPECT_EQ(database.Column("Regels.db", "BEDRAG"), std::vector<std::string>{"75.0"});
    EXPECT_EQ(database.Column("Regels.db", "OMSCHRIJVING"), std::vector<std::string>{"x,3"});
    EXPECT_EQ(database.Column("Regels.db", "CAT"), std::vector<std::string>{"5"});
}

class CapitalizeFirstKeyTest : public TestFormFixture {
protected:
    CapitalizeFirstKeyTest()
    {
        ui.form.OnKeyPress = [this](Control&, unsigned char& key) { CapitalizeFirstKey(ui.grid, key); };
    }
};

TEST_F(CapitalizeFirstKeyTest, OnlyACharacterTypedAtTheStartOfTheCellBecomesACapital)
{
    database.AddLines(1);
    OpenTables();
    ui.form.ShowForm();
    ui.grid.SetFocus();
    ui.grid.SetSelectedIndex(1);
    struct Case {
        const char* typed;   // Windows-1252, into the cell as the editor opens it
        int key;             // then this key, 0 for none
        const char* after;   // then these characters
        const char* text;    // the editor's text, UTF-8
    };
    const Case cases[] = {
        {"boeken", 0, "", "Boeken"},
        {"\xE9tui", 0, "", "\xC3\x89tui"},  // é as É
        {"\xDF\xFF", 0, "", "\xC3\x9F\xC3\xBF"},  // ß has no capital; ÿ after the start stays
        {"boeken", Key::Home, "x", "XBoeken"},
        {"boeken", Key::Left, "x", "Boekexn"},
    };
    for (const Case& c : cases) {
        // The first character replaces the cell's stored text, so "Regel 1" does not appear in any
        // expected text.
        Type(c.typed);
        if (c.key != 0) Key(c.key);
        Type(c.after);
        ASSERT_NE(ui.grid.GetInplaceEditor(), nullptr);
        EXPECT_EQ(ui.grid.GetInplaceEditor()->Text(), c.text) << c.typed;
        // Two Escapes undo the typing, so the next case starts from the stored description; the
        // check after the loop shows that nothing was written.
        Key(Key::Escape);
        Key(Key::Escape);
    }
    EXPECT_EQ(database.Column("Regels.db", "OMSCHRIJVING"), std::vector<std::string>{"Regel 1"});
}

TEST_F(CapitalizeFirstKeyTest, WithoutACellEditorTheCharacterStays)
{
    // The form is not shown and nothing was typed, so there is no editor whose caret could be at
    // the start.
    unsigned char key = 'b';
    CapitalizeFirstKey(ui.grid, key);
    EXPECT_EQ(key, 'b');
}

}  // namespace
}  // namespace scholing
