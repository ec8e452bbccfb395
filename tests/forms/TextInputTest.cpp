// What reaches an edit's text besides single keys: the clipboard's keys, a paste that must
// pass as typed, the most characters an edit or its field takes, and characters outside the
// host's code page.

#include "forms/Edit.h"
#include "forms/FormFixture.h"
#include "forms/InplaceEditor.h"
#include "forms/Playback.h"
#include "forms/TestFormFixture.h"
#include "tablestore/Field.h"

namespace scholing {
namespace {

// One press for Key(), the key's code and the modifiers held with it. The character keys are
// written as the capital letter, 'C' or 'V', and the others as Key constants.
struct KeyStroke {
    int key;
    ShiftState shift;
};

// The flags are positional: the first is Shift, the second Ctrl, and the third stays off in both
// constants. Swapping two of them would still compile and would send other keys.
constexpr ShiftState WithShift{true, false, false};
constexpr ShiftState WithCtrl{false, true, false};

// Two edits on one shown form, with the focus on the first, so that Key() and Type() reach edit
// until a test moves the focus. Both are references to controls made by the form, which the base
// class has built before these members are initialised.
class EditClipboardTest : public FormFixture {
protected:
    EditClipboardTest() : edit(form.Make<Edit>(&form, "Edit1")), other(form.Make<Edit>(&form, "Edit2"))
    {
        edit.SetBounds(10, 10, 200, 21);
        other.SetBounds(10, 40, 200, 21);
        Show();
        edit.SetFocus();
    }
    // The edit holding text with that selection, and the clipboard holding clipboard.
    void Arrange(const std::string& text, int selStart, int selLength, const std::string& clipboard)
    {
        // The text goes in before the selection, because the start and length are counted in the
        // new text.
        edit.SetText(text);
        edit.SetSelection(selStart, selLength);
        backend.SetClipboardText(clipboard);
    }

    Edit& edit;
    Edit& other;
};

// Each case arranges the edit and the clipboard afresh, presses its keys, and checks the text, the
// clipboard and the beeps. A paste goes in at the caret, so "123" at 3 in "Boeken" gives
// "Boe123ken", or takes the place of the selection. Of several lines only the part before the
// first line break arrives. A character the edit cannot take, such as a tab or an omega, refuses
// the paste with one beep, while the euro sign passes. An empty clipboard changes nothing and
// makes no sound.
TEST_F(EditClipboardTest, TheKeysOfAWindowsEditCopyCutPasteAndSelectAll)
{
    const struct Case {
        const char* text;
        int selStart;
        int selLength;
        const char* clipboard;
        // Usually one stroke. The case with two starts at caret 2 with nothing selected, so Ctrl+X
        // can empty the text only if Ctrl+A selected it first.
        std::vector<KeyStroke> keys;
        const char* textAfter;
        const char* clipboardAfter;
        int beeps;
    } cases[] = {
        {"Boeken", 0, 3, "", {{'C', WithCtrl}}, "Boeken", "Boe", 0},
        {"Boeken", 3, 3, "", {{Key::Insert, WithCtrl}}, "Boeken", "ken", 0},
        {"Boeken", 6, 0, "oud", {{'C', WithCtrl}}, "Boeken", "oud", 0},  // nothing selected: nothing copied
        {"Boeken", 0, 3, "oud", {{'X', WithCtrl}}, "ken", "Boe", 0},
        {"Boeken", 3, 3, "oud", {{Key::Delete, WithShift}}, "Boe", "ken", 0},
        {"Boeken", 6, 0, "oud", {{Key::Delete, WithShift}}, "Boeken", "oud", 0},
        {"Boeken", 3, 0, "123", {{'V', WithCtrl}}, "Boe123ken", "123", 0},
        {"Boeken", 0, 6, "Cursus", {{Key::Insert, WithShift}}, "Cursus", "Cursus", 0},
        {"Boeken", 0, 0, "Regel 1\r\nRegel 2", {{'V', WithCtrl}}, "Regel 1Boeken", "Regel 1\r\nRegel 2", 0},
        {"Boeken", 2, 0, "oud", {{'A', WithCtrl}, {'X', WithCtrl}}, "", "Boeken", 0},
        {"Boeken", 6, 0, "€ 12", {{'V', WithCtrl}}, "Boeken€ 12", "€ 12", 0},
        {"Boeken", 6, 0, "", {{'V', WithCtrl}}, "Boeken", "", 0},
        {"Boeken", 6, 0, "a\tb", {{'V', WithCtrl}}, "Boeken", "a\tb", 1},
        {"Boeken", 6, 0, "Ωmega", {{'V', WithCtrl}}, "Boeken", "Ωmega", 1},
        {"Boeken", 6, 0, "\U0001F600", {{Key::Insert, WithShift}}, "Boeken", "\U0001F600", 1},
    };
    for (const Case& c : cases) {
        Arrange(c.text, c.selStart, c.selLength, c.clipboard);
        // The backend goes on counting over all the cases, so each case compares the increase and
        // not the total.
        const int beepsBefore = backend.Beeps();
        for (const KeyStroke& stroke : c.keys) Key(stroke.key, stroke.shift);
        EXPECT_EQ(edit.Text(), c.textAfter) << c.text << " / " << c.clipboard;
        EXPECT_EQ(backend.ClipboardText(), c.clipboardAfter) << c.text << " / " << c.clipboard;
        EXPECT_EQ(backend.Beeps() - beepsBefore, c.beeps) << c.text << " / " << c.clipboard;
    }
}

TEST_F(EditClipboardTest, AReadOnlyEditCopiesButNeitherCutsNorPastes)
{
    edit.SetReadOnly(true);
    // Both spellings of cut and both of paste. Each is tried with the whole text selected, so a
    // cut that got through would empty the edit and a paste would replace it.
    const std::vector<KeyStroke> strokes[] = {
        {{'X', WithCtrl}}, {{Key::Delete, WithShift}}, {{'V', WithCtrl}}, {{Key::Insert, WithShift}}};
    for (const auto& keys : strokes) {
        Arrange("Boeken", 0, 6, "Cursus");
        for (const KeyStroke& stroke : keys) Key(stroke.key, stroke.shift);
        EXPECT_EQ(edit.Text(), "Boeken");
        EXPECT_EQ(backend.ClipboardText(), "Cursus");
    }
    // The last round left all of "Boeken" selected and "Cursus" on the clipboard, so the copy has
    // something to overwrite.
    Key('C', WithCtrl);
    EXPECT_EQ(backend.ClipboardText(), "Boeken");
    // This is the total for the whole test: the refused cuts and pastes make no sound either.
    EXPECT_EQ(backend.Beeps(), 0);
}

TEST_F(EditClipboardTest, AnEditTakesNoMoreThanItsMaximumLengthTypedOrPasted)
{
    // The limit counts the text as it would stand afterwards. "Boek" plus "enxy" makes exactly 8
    // and passes.
    edit.SetMaxLength(8);
    Arrange("Boek", 4, 0, "");
    Type("enxy");
    EXPECT_EQ(edit.Text(), "Boekenxy");
    Type("z");
    EXPECT_EQ(edit.Text(), "Boekenxy");
    EXPECT_EQ(backend.Beeps(), 1) << "the ninth character";
    // The text is full, but the selected "xy" gives up its places first: 8 - 2 + 1 = 7, so "!" is
    // taken.
    edit.SetSelection(6, 2);
    Type("!");
    EXPECT_EQ(edit.Text(), "Boeken!") << "in place of the selection it fits";
    // The text has 7 characters and "ab" would make 9. Nothing is cut to fit: the "a" that had
    // room is refused along with the rest.
    backend.SetClipboardText("ab");
    Key('V', WithCtrl);
    EXPECT_EQ(edit.Text(), "Boeken!") << "a paste that does not fit is refused whole";
    EXPECT_EQ(backend.Beeps(), 2);
    // Backspace brings the text to 6, and the same clipboard now fits exactly, 6 + 2 = 8.
    Key(Key::Back);
    Key('V', WithCtrl);
    EXPECT_EQ(edit.Text(), "Boekenab");
}

// The window's filters: the edit's handler keeps digits, "-" and backspace only (so it drops the
// character of Ctrl+V); the form's key preview upper-cases the first character of the other edit.
class PasteAsTypedTest : public EditClipboardTest {
protected:
    PasteAsTypedTest()
    {
        // A handler drops a character by setting the key to 0. It gets the key by reference, so it
        // can replace the character as well.
        edit.OnKeyPress = [this](Control&, unsigned char& key) {
            // Recorded before the filter, so seen also holds the characters that are then dropped.
            seen.push_back(key);
            if (!(key == 8 || key == '-' || (key >= '0' && key <= '9'))) key = 0;
        };
        form.SetKeyPreview(true);
        form.OnKeyPress = [this](Control&, unsigned char& key) {
            // The test on SelStart() makes the outcome depend on the caret at that moment: "b"
            // becomes "B" only while it stands at 0. A paste that ran its characters past the
            // handlers before moving the caret would capitalise every letter.
            if (form.ActiveControl() == &other && other.SelStart() == 0 && key >= 'a' && key <= 'z') key -= 'a' - 'A';
        };
    }
    std::string seen;
};

// The digits of "€ 1.250,00" would pass the filter on their own, but the euro sign does not, so
// the edit stays empty and beeps once. Ctrl+V sends a character of its own through the same
// handler. When that is dropped no paste starts, so there is no beep.
TEST_F(PasteAsTypedTest, ShiftInsertTakesTheTextOnlyWhenEveryCharacterWouldHaveReachedTheEditTyped)
{
    const struct Case {
        const char* clipboard;
        KeyStroke key;
        const char* textAfter;
        int beeps;
    } cases[] = {
        {"1250", {Key::Insert, WithShift}, "1250", 0},
        {"€ 1.250,00", {Key::Insert, WithShift}, "", 1},
        {"-12", {Key::Insert, WithShift}, "-12", 0},
        {"1250", {'V', WithCtrl}, "", 0},  // the handler dropped the character of Ctrl+V
    };
    for (const Case& c : cases) {
        Arrange("", 0, 0, c.clipboard);
        const int beepsBefore = backend.Beeps();
        Key(c.key.key, c.key.shift);
        EXPECT_EQ(edit.Text(), c.textAfter) << c.clipboard;
        EXPECT_EQ(backend.Beeps() - beepsBefore, c.beeps) << c.clipboard;
    }
}

TEST_F(PasteAsTypedTest, EachPastedCharacterMeetsTheHandlersAsTypedAndArrivesAsTheyLeftIt)
{
    Arrange("", 0, 0, "€ 12");
    Key(Key::Insert, WithShift);
    // The euro sign reaches the handler as one byte of the code page, 0x80, and not as its three
    // bytes of UTF-8. The space and the digits after it are never offered.
    EXPECT_EQ(seen, "\x80") << "the first character the handler dropped ends the paste";

    // With the focus on the other edit the digit filter no longer applies, but the form's key
    // preview still does.
    other.SetFocus();
    other.SetText("");
    backend.SetClipboardText("boeken");
    Key(Key::Insert, WithShift);
    EXPECT_EQ(other.Text(), "Boeken") << "the preview saw the caret move on, as when typed";
    EXPECT_EQ(other.CaretPosition(), 6);
    // With the caret back at 0 the second paste goes in front of the first and is capitalised
    // again. The caret ends behind the six new characters, not at the end of the text.
    other.SetSelection(0, 0);
    Key(Key::Insert, WithShift);
    EXPECT_EQ(other.Text(), "BoekenBoeken");
    EXPECT_EQ(other.SelStart(), 6);
}

class DBEditInputTest : public TestFormFixture {
protected:
    // The rows are inserted before OpenTables(), so the sets hold them from the start without a
    // Refresh(). The tests rely on the values 50 and 'N' given here.
    DBEditInputTest() : descriptionEdit(ui.form.Make<DBEdit>(&ui.sharePanel, "DBEditOmschrijving"))
    {
        descriptionEdit.SetBounds(240, 150, 200, 21);
        descriptionEdit.SetDataSource(&database.linesSource);
        descriptionEdit.SetDataField("OMSCHRIJVING");
        database.AddLines(1);
        database.Exec("INSERT INTO \"Algemeen.db\" (AANDEEL, KEUZE) VALUES (50, 'N')");
        OpenTables();
        ui.form.ShowForm();
        // The page that carries the share panel, on which the edits of these tests stand.
        ui.pages.SetActivePageIndex(1);
    }

    DBEdit& descriptionEdit;
};

TEST_F(DBEditInputTest, ATextFieldTakesNoMoreCharactersThanItsSizeTypedOrPasted)
{
    // The limit under test comes from the field: no SetMaxLength() is called here. The assertion
    // stops the test if the table's definition changes, as the counts below depend on 70.
    ASSERT_EQ(Lines().FieldByName("OMSCHRIJVING").Size(), 70);
    descriptionEdit.SetFocus();
    const std::string seventy(70, 'x');
    Type(seventy + "y");
    EXPECT_EQ(descriptionEdit.Text(), seventy);
    EXPECT_EQ(backend.Beeps(), 1) << "the 71st character";
    // One place is free and "ab" needs two, so the text stays at 69 characters.
    Key(Key::Back);
    backend.SetClipboardText("ab");
    Key(Key::Insert, WithShift);
    EXPECT_EQ(descriptionEdit.Text(), std::string(69, 'x'));
    EXPECT_EQ(backend.Beeps(), 2);

    // Focus selects the whole text. "J" therefore replaces "N", and the "N" typed next is one
    // character too many.
    ui.choiceEdit.SetFocus();
    EXPECT_EQ(ui.choiceEdit.SelText(), "N");
    Type("JN");
    EXPECT_EQ(ui.choiceEdit.Text(), "J") << "a field of one character";
    EXPECT_EQ(backend.Beeps(), 3);
}

TEST_F(DBEditInputTest, CutAndPasteEditTheSetAsTypingDoesAndAPasteTheFieldRefusesIsRefusedWhole)
{
    ui.shareEdit.SetFocus();
    EXPECT_EQ(ui.shareEdit.SelText(), "50");
    // The digits would be welcome, but the field judges the whole text. The refusal comes as a
    // message box, leaves "50" standing and does not put the set into Edit.
    backend.SetClipboardText("12a");
    Key('V', WithCtrl);
    EXPECT_EQ(ui.shareEdit.Text(), "50");
    ASSERT_EQ(backend.MessageBoxes().size(), 1u) << "a money field takes no letter";
    EXPECT_EQ(backend.MessageBoxes()[0].text, "'12a' is geen geldige waarde voor veld 'AANDEEL'");
    EXPECT_EQ(database.general.State(), DataSetState::Browse);

    // The refused paste left "50" selected, so the cut empties the edit.
    Key('X', WithCtrl);
    EXPECT_EQ(ui.shareEdit.Text(), "");
    EXPECT_EQ(backend.ClipboardText(), "50");
    EXPECT_EQ(database.general.State(), DataSetState::Edit) << "the cut edits the set";
    // Cancel() brings the set out of Edit, so that the state checked after the paste is the
    // paste's own doing.
    database.general.Cancel();

    backend.SetClipboardText("75");
    Key(Key::Insert, WithShift);
    EXPECT_EQ(ui.shareEdit.Text(), "75");
    EXPECT_EQ(database.general.State(), DataSetState::Edit) << "the paste edits the set";
    // Moving the focus away writes the edit's text to the field, which is why the field is read
    // only after this.
    ui.noteEdit.SetFocus();
    EXPECT_EQ(database.general.FieldByName("AANDEEL").AsCurrency(), Currency::FromEuros(75));
}

TEST_F(DBEditInputTest, AReadOnlyDataAwareEditCopiesAndLeavesTheSetAlone)
{
    ui.shareEdit.SetReadOnly(true);
    ui.shareEdit.SetFocus();
    ui.shareEdit.SelectAll();
    // Ctrl+Insert comes last and is the one stroke that may do its work. No clipboard text is set
    // beforehand, and the set must still be in Browse at the end.
    for (const KeyStroke& stroke : {KeyStroke{'X', WithCtrl}, KeyStroke{Key::Delete, WithShift},
                                    KeyStroke{Key::Insert, WithShift}, KeyStroke{Key::Insert, WithCtrl}})
        Key(stroke.key, stroke.shift);
    EXPECT_EQ(ui.shareEdit.Text(), "50");
    EXPECT_EQ(backend.ClipboardText(), "50");
    EXPECT_EQ(database.general.State(), DataSetState::Browse);
}

// The window's amount filter as the grid's key-press handler: digits, "-" and backspace only.
class GridPasteTest : public TestFormFixture {
protected:
    GridPasteTest()
    {
        database.AddLines(1);
        OpenTables();
        ui.grid.OnKeyPress = [](Control&, unsigned char& key) {
            if (!(key == 8 || key == '-' || (key >= '0' && key <= '9'))) key = 0;
        };
        ui.form.ShowForm();
        ui.grid.SetFocus();
        // Column 2 is BEDRAG, counted from 0. F2 then opens the editor on that cell, and the test
        // asserts EditorMode() before it relies on EditorText().
        ui.grid.SetSelectedIndex(2);
        Key(Key::F2);
    }
    std::string EditorText() const { return ui.grid.GetInplaceEditor()->Text(); }
};

// Two checks stand in a paste's way. A text the field cannot read as an amount gives a message box
// and no beep. One it can read still has to pass the filter character by character, and a refusal
// there gives a beep.
TEST_F(GridPasteTest, TheCellEditorPastesThroughShiftInsertWhatItsColumnsFilterLetsThrough)
{
    ASSERT_TRUE(ui.grid.EditorMode());
    backend.SetClipboardText("€ 1.250,00");
    Key(Key::Insert, WithShift);
    EXPECT_EQ(EditorText(), "1");
    ASSERT_EQ(backend.MessageBoxes().size(), 1u) << "a text that is no amount gives the field's message";
    EXPECT_EQ(backend.MessageBoxes()[0].text, "'€ 1.250,00' is geen geldige waarde voor veld 'BEDRAG'");
    backend.SetClipboardText("12,5");
    Key(Key::Insert, WithShift);
    EXPECT_EQ(EditorText(), "1") << "an amount, but the filter takes no comma";
    EXPECT_EQ(backend.Beeps(), 1);
    Key('V', WithCtrl);
    EXPECT_EQ(EditorText(), "1") << "the filter drops the character of Ctrl+V";
    EXPECT_EQ(backend.Beeps(), 1);
    // The result is "1250" and not "11250", so the refused pastes left the old "1" selected.
    backend.SetClipboardText("1250");
    Key(Key::Insert, WithShift);
    EXPECT_EQ(EditorText(), "1250");
    EXPECT_EQ(Lines().State(), DataSetState::Edit);
    // Up makes the grid store the changed line, even though it is the only one. Until then the set
    // was in Edit.
    Key(Key::Up);
    EXPECT_EQ(database.Column("Regels.db", "BEDRAG"), std::vector<std::string>{"1250.0"});
}

TEST_F(DBEditInputTest, TypedCharactersOutsideTheCodePageGoNoFurtherThanABeep)
{
    ui.noteEdit.SetFocus();
    std::string pressed;
    ui.noteEdit.OnKeyPress = [&](Control&, unsigned char& key) { pressed += static_cast<char>(key); };
    // Omega and the emoji are outside the code page and beep once each. The euro sign is inside it
    // and arrives as a single key press.
    Playback script = Playback::FromText("type aΩb€\U0001F600c\n");
    script.Step(ui.form);
    EXPECT_EQ(ui.noteEdit.Text(), "ab€c");
    // The literal is split because "\x80c" would be read as one hexadecimal escape, taking the "c"
    // with it.
    EXPECT_EQ(pressed, "ab\x80" "c") << "the handlers never saw them";
    EXPECT_EQ(backend.Beeps(), 2);
}

// A beep stands for a whole malformed sequence, not for a byte: ten bad bytes in five sequences
// give five beeps. A lax decoder would turn C0 A7 into an apostrophe and C1 AE into "n", and both
// would then show up in the text.
TEST_F(DBEditInputTest, InvalidUtf8TypedByAScriptGoesNoFurtherThanABeepEach)
{
    ui.noteEdit.SetFocus();
    std::string pressed;
    ui.noteEdit.OnKeyPress = [&](Control&, unsigned char& key) { pressed += static_cast<char>(key); };
    // An overlong apostrophe and n, a surrogate, a lone continuation byte, a truncated euro sign.
    Playback script = Playback::FromText("type a\xC0\xA7\xC1\xAE\xED\xA0\x80\x80\xE2\x82z\n");
    script.Step(ui.form);
    EXPECT_EQ(ui.noteEdit.Text(), "az");
    EXPECT_EQ(pressed, "az");
    EXPECT_EQ(backend.Beeps(), 5);
}

}  // namespace
}  // namespace scholing
