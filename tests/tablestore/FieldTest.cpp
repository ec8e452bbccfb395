// Fields: types, formats, alignment, reading, setting from values and from typed text,
// validation, calculated fields, and the check of the declared fields against the stored
// columns.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "tablestore/StoreFixture.h"

namespace scholing {

namespace {

using ::testing::HasSubstr;

// The first row has a value in each column the insert names, the second only an ID, so that Next
// leads from set fields to null ones. The rows go in before the set opens on the first of them.
class FieldTest : public StoreTest {
protected:
    FieldTest()
    {
        Exec("INSERT INTO \"Pga_Scholings.db\" (ID, CAT, OMSCHRIJVING, BEDRAG, AANGEVER) VALUES (7, '1', 'boeken', 12.34567, '1')");
        Exec("INSERT INTO \"Pga_Scholings.db\" (ID) VALUES (7)");
        lines_->Open();
    }

    Field& F(const char* name) { return lines_->FieldByName(name); }

    std::unique_ptr<Table> lines_ = ExpenseLines();
};

TEST_F(FieldTest, FieldsCarryTypeSizeAndAlignment)
{
    EXPECT_EQ(F("NR").DataType(), FieldType::AutoIncrement);
    EXPECT_TRUE(F("NR").ReadOnly());
    EXPECT_EQ(F("OMSCHRIJVING").Size(), 70);
    EXPECT_EQ(F("BEDRAG").GetAlignment(), Alignment::Right);
    EXPECT_EQ(F("ID").GetAlignment(), Alignment::Right);
    EXPECT_EQ(F("CAT").GetAlignment(), Alignment::Left);
    // Names are found without regard to case and give the same field object. For an unknown name
    // FindField returns null, while FieldByName raises an error.
    EXPECT_EQ(lines_->FindField("bedrag"), &F("BEDRAG"));
    EXPECT_EQ(lines_->FindField("GEEN"), nullptr);
    EXPECT_THROW(lines_->FieldByName("GEEN"), DatabaseError);
}

TEST_F(FieldTest, MoneyReadsAsCurrencyRoundedAndNullAsZero)
{
    // A Currency counts ten-thousandths. The stored 12.34567 is 123456.7 of them, which rounds to
    // 123457.
    EXPECT_EQ(F("BEDRAG").AsCurrency(), Currency::FromCount(123457));
    EXPECT_FALSE(F("BEDRAG").IsNull());
    EXPECT_EQ(F("ID").AsInteger(), 7);
    EXPECT_EQ(F("OMSCHRIJVING").AsString(), "boeken");
    lines_->Next();
    EXPECT_TRUE(F("BEDRAG").IsNull());
    // A null amount and a stored zero read the same here, so only IsNull tells them apart. On
    // screen a null amount stays blank.
    EXPECT_EQ(F("BEDRAG").AsCurrency(), Currency());
    EXPECT_TRUE(F("OMSCHRIJVING").IsNull());
    EXPECT_EQ(F("OMSCHRIJVING").AsString(), "");
    EXPECT_EQ(F("BEDRAG").DisplayText(), "");
}

struct FormatCase {
    double stored;
    const char* display;  // "#,0"
    const char* edit;     // "#"
};

// Takes the set of FieldTest, open on its first row, and the amounts of FormatCase.
class MoneyFormatTest : public FieldTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(MoneyFormatTest, DisplayAndEditFormats)
{
    // A field can be set only while the row is being edited or inserted.
    lines_->Edit();
    F("BEDRAG").SetCurrency(Currency::FromDouble(GetParam().stored));
    EXPECT_EQ(F("BEDRAG").DisplayText(), GetParam().display);
    EXPECT_EQ(F("BEDRAG").EditText(), GetParam().edit);
}

// Both formats round to whole numbers, so 999.5 becomes 1000, and only the display groups the
// thousands, with a dot. Zero shows as "0" but gives an empty text to edit, so the user need not
// erase it first.
INSTANTIATE_TEST_SUITE_P(Formats, MoneyFormatTest,
                         ::testing::Values(FormatCase{15000, "15.000", "15000"}, FormatCase{1234567.4, "1.234.567", "1234567"},
                                           FormatCase{-2500, "-2.500", "-2500"}, FormatCase{999.5, "1.000", "1000"},
                                           FormatCase{0, "0", ""}));

// What is typed into a field and how the field must read afterwards.
struct TextCase {
    const char* field;
    const char* typed;
    bool null;
    std::int64_t count;  // Currency count, or the integer
    const char* text;
};

class TypedTextTest : public FieldTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TypedTextTest, TypedTextIsConvertedForTheField)
{
    const TextCase& c = GetParam();
    lines_->Edit();
    F(c.field).SetText(c.typed);
    EXPECT_EQ(F(c.field).IsNull(), c.null);
    // Emptying a field counts as a change as well.
    EXPECT_TRUE(lines_->Modified());
    // The count is compared for money and whole numbers only. For the text fields it is a filler.
    if (F(c.field).DataType() == FieldType::Money) {
        EXPECT_EQ(F(c.field).AsCurrency().Count(), c.count);
    }
    if (F(c.field).DataType() == FieldType::Integer) {
        EXPECT_EQ(F(c.field).AsInteger(), c.count);
    }
    EXPECT_EQ(F(c.field).AsString(), c.text);
}

// "12,50" is 125000 ten-thousandths and reads back as "12,5", without the closing zero. "1E3" is
// taken as 1000. An empty text makes a field null, whether it holds an amount or text.
INSTANTIATE_TEST_SUITE_P(Typed, TypedTextTest,
                         ::testing::Values(TextCase{"BEDRAG", "12,50", false, 125000, "12,5"},
                                           TextCase{"BEDRAG", "-3", false, -30000, "-3"},
                                           TextCase{"BEDRAG", "1E3", false, 10000000, "1000"},
                                           TextCase{"BEDRAG", "", true, 0, ""},
                                           TextCase{"ID", "42", false, 42, "42"},
                                           TextCase{"CAT", "4", false, 0, "4"},
                                           TextCase{"OMSCHRIJVING", "", true, 0, ""}));

TEST_F(FieldTest, TextThatIsNotANumberIsADatabaseErrorNamingTextAndField)
{
    lines_->Edit();
    // Letters after digits, no digits at all, more than one dot, and a number too large to hold.
    for (const char* typed : {"12a", "abc", "1.2.3", "99999999999999999999999"}) {
        try {
            F("BEDRAG").SetText(typed);
            ADD_FAILURE() << typed << " was taken";
        } catch (const DatabaseError& error) {
            // The exact class is asked for, because catching DatabaseError would let a class
            // derived from it pass as well.
            EXPECT_TRUE(IsExactly<DatabaseError>(error));
            EXPECT_THAT(error.what(), HasSubstr(typed));
            EXPECT_THAT(error.what(), HasSubstr("BEDRAG"));
        }
        // Checked after each text, so a conversion that stored part of its input before failing
        // would be noticed.
        EXPECT_EQ(F("BEDRAG").AsCurrency(), Currency::FromCount(123457)) << "the field keeps its value after " << typed;
    }
    EXPECT_THROW(F("ID").SetText("7x"), DatabaseError);
}

TEST_F(FieldTest, TypedAmountsBeyondNineHundredMillionsAreRefusedWithTheBound)
{
    // Six category sums of such amounts could not leave the range of money.
    const struct {
        const char* typed;
        bool taken;
    } cases[] = {
        {"999999999", true},        {"-999999999", true},      {"999999998,5", true},
        {"1000000000", false},      {"-1000000000", false},    {"922337203685477", false},
        {"1E9", false},             {"-1e300", false},         {"999999999,01", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each text gets an edit of its own, cancelled afterwards, so an amount that was taken
        // does not become the value the next one starts from.
        lines_->Edit();
        try {
            F("BEDRAG").SetText(c.typed);
            EXPECT_TRUE(c.taken);
            lines_->Cancel();
            // A text that was taken is done here. The checks after the handler are for refused
            // ones.
            continue;
        } catch (const DatabaseError& error) {
            EXPECT_FALSE(c.taken);
            EXPECT_EQ(error.what(), "Het bedrag '" + std::string(c.typed) +
                                        "' is te groot voor veld 'BEDRAG' (ten hoogste 999.999.999, ten minste -999.999.999)");
        }
        EXPECT_EQ(F("BEDRAG").AsCurrency(), Currency::FromCount(123457)) << "the field keeps its value";
        // The same text set from code is refused too, but with a ConversionError.
        EXPECT_THROW(F("BEDRAG").SetString(c.typed), ConversionError);
        lines_->Cancel();
    }
}

// Lets a control check its text before it leaves the field, without touching the row.
TEST_F(FieldTest, CheckTextRaisesWhatSetTextWouldAndStoresNothing)
{
    lines_->Edit();
    for (const char* text : {"NaN", "inf", "\xD9\xA1\xD9\xA2", "12-", "1000000000"}) {
        EXPECT_THROW(F("BEDRAG").CheckText(text), DatabaseError) << text;
    }
    EXPECT_THROW(F("ID").CheckText("7x"), DatabaseError);
    for (const char* text : {"", "12", "-3", "1E3"}) EXPECT_NO_THROW(F("BEDRAG").CheckText(text)) << text;
    // The check follows the field's type: a text field takes "NaN" as ordinary letters.
    EXPECT_NO_THROW(F("OMSCHRIJVING").CheckText("NaN"));
    // Neither the refused nor the accepted texts count as a change.
    EXPECT_FALSE(lines_->Modified());
    EXPECT_EQ(F("BEDRAG").AsCurrency(), Currency::FromCount(123457));
}

TEST_F(FieldTest, TextLongerThanTheFieldIsRefusedNeverCut)
{
    lines_->Edit();
    // Exactly the declared size still fits, and one character more is refused.
    F("OMSCHRIJVING").SetText(std::string(70, 'x'));
    EXPECT_EQ(F("OMSCHRIJVING").AsString().size(), 70u);
    EXPECT_THROW(F("OMSCHRIJVING").SetText(std::string(71, 'y')), DatabaseError);
    // The limit holds for SetString as well as for SetText. CAT has room for one character and
    // keeps its "1".
    EXPECT_THROW(F("CAT").SetString("12"), DatabaseError);
    EXPECT_EQ(F("CAT").AsString(), "1");
    // Characters, not bytes: 70 accented letters fit.
    std::string accented;
    // Each letter takes two bytes in UTF-8, so the text is 140 bytes long and still 70 characters.
    for (int i = 0; i < 70; ++i) accented += "\xC3\xA9";
    F("OMSCHRIJVING").SetText(accented);
    EXPECT_EQ(F("OMSCHRIJVING").AsString(), accented);
}

TEST_F(FieldTest, SettingAsIntegerTextOrCurrencyConvertsToTheFieldsType)
{
    lines_->Edit();
    // AANGEVER is a text field, so the number is stored as its digits.
    F("AANGEVER").SetInteger(2);
    EXPECT_EQ(F("AANGEVER").AsString(), "2");
    F("BEDRAG").SetInteger(150);
    EXPECT_EQ(F("BEDRAG").AsCurrency(), Currency::FromEuros(150));
    // 8.5 lies exactly between two whole numbers and goes to the even one, 8. The usual rounding
    // up would give 9.
    F("ID").SetCurrency(Currency::FromDouble(8.5));  // whole numbers round halves to even
    EXPECT_EQ(F("ID").AsInteger(), 8);
    F("BEDRAG").SetString("7,25");
    EXPECT_EQ(F("BEDRAG").AsCurrency(), Currency::FromCount(72500));
    EXPECT_THROW(F("BEDRAG").SetString("zeven"), ConversionError);
    F("BEDRAG").Clear();
    EXPECT_TRUE(F("BEDRAG").IsNull());
}

// The handler reads the new value from the field itself, so the value is in place before the check
// and has to be put back when the handler throws.
TEST_F(FieldTest, ValidateSeesTheNewValueAndAnErrorRefusesIt)
{
    std::vector<std::int64_t> seen;
    F("BEDRAG").OnValidate = [&](Field& field) {
        seen.push_back(field.AsCurrency().Count());
        if (field.AsCurrency() > Currency::FromEuros(100)) throw Error("te groot");
    };
    lines_->Edit();
    F("BEDRAG").SetText("50");
    EXPECT_THROW(F("BEDRAG").SetText("150"), Error);
    EXPECT_EQ(F("BEDRAG").AsCurrency(), Currency::FromEuros(50));
    // The refused amount was seen too: 50 is 500000 ten-thousandths and 150 is 1500000. The field
    // is back at 50 by then, and that is what the post writes.
    EXPECT_EQ(seen, (std::vector<std::int64_t>{500000, 1500000}));
    lines_->Post();
    // The column holds real numbers, hence the "50.0" in the text SQLite gives.
    EXPECT_EQ(Column("SELECT BEDRAG FROM \"Pga_Scholings.db\" WHERE NR = 1"), std::vector<std::string>{"50.0"});
}

TEST_F(FieldTest, ValidCharactersFollowTheFieldType)
{
    // The comma is the decimal sign, and the signs and the letter E allow a text such as "-1E3".
    // The dot is left out although the display uses it between thousands.
    for (char32_t c : {U'0', U'9', U'+', U'-', U'E', U'e', U','}) EXPECT_TRUE(F("BEDRAG").IsValidChar(c));
    for (char32_t c : {U'a', U'.', U' ', U'x'}) EXPECT_FALSE(F("BEDRAG").IsValidChar(c));
    EXPECT_TRUE(F("OMSCHRIJVING").IsValidChar(U'.'));
}

// The values are worked out per fetched row by the handler and are not stored. During that time
// the set is in a state of its own, in which just the calculated fields can be set.
TEST_F(StoreTest, CalculatedFieldsStartNullAndAreComputedOnEveryFetch)
{
    auto lines = ExpenseLines();
    Field& doubled = lines->AddCalculatedField("DOUBLE", FieldType::Money);
    int computations = 0;
    lines->OnCalcFields = [&](Table& table) {
        ++computations;
        EXPECT_EQ(table.State(), DataSetState::CalcFields);
        // What the previous row left behind must be gone, or a row without an amount would show
        // the double of another one.
        EXPECT_TRUE(doubled.IsNull()) << "a computation starts from null";
        if (!table.FieldByName("BEDRAG").IsNull()) {
            doubled.SetCurrency(table.FieldByName("BEDRAG").AsCurrency() + table.FieldByName("BEDRAG").AsCurrency());
        }
        // Setting a stored field from this handler would change a row that is merely being read.
        EXPECT_THROW(table.FieldByName("BEDRAG").SetInteger(1), DatabaseError);
    };
    AddLine(7, "1", "a", 10);
    AddLine(7, "1", "b", 20);
    lines->Open();
    EXPECT_EQ(doubled.AsCurrency(), Currency::FromEuros(20));
    lines->Next();
    EXPECT_EQ(doubled.AsCurrency(), Currency::FromEuros(40));
    lines->Edit();
    // Outside the handler a calculated field cannot be set, not even during an edit.
    EXPECT_THROW(doubled.SetInteger(3), DatabaseError);
    lines->FieldByName("BEDRAG").SetInteger(25);
    lines->Post();
    EXPECT_EQ(doubled.AsCurrency(), Currency::FromEuros(50));
    // Changed behind the set's back, so the new value is seen only after the refresh. The handler
    // then skips the amount, and the field keeps the null it started with.
    Exec("UPDATE \"Pga_Scholings.db\" SET BEDRAG = NULL WHERE OMSCHRIJVING = 'b'");
    lines->Refresh();
    EXPECT_TRUE(doubled.IsNull());
    // One each for opening, Next, Post and Refresh. Changing BEDRAG during the edit computes
    // nothing until the row is posted.
    EXPECT_EQ(computations, 4);
}

TEST_F(StoreTest, ASetWithoutRowsComputesNothingAndReadsNull)
{
    auto lines = ExpenseLines();
    Field& constant = lines->AddCalculatedField("CONSTANT", FieldType::Money);
    int computations = 0;
    lines->OnCalcFields = [&](Table&) {
        ++computations;
        // If the handler ran at all, the field would read 500, so a null below proves it did not.
        constant.SetInteger(500);
    };
    lines->Open();
    EXPECT_TRUE(constant.IsNull());
    lines->Refresh();
    // A new row that is given up is never fetched, so it computes nothing either.
    lines->Append();
    lines->Cancel();
    EXPECT_EQ(computations, 0);
    EXPECT_TRUE(constant.IsNull());
    EXPECT_NO_THROW(lines->CheckConsistency());
}

// A stored table that differs from the declared fields in one point.
struct LayoutCase {
    const char* name;
    const char* columns;  // of the stored "Pga_Scholings.db"
    const char* field;    // the field the error names
};

class LayoutTest : public StoreTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, ALayoutThatDoesNotMatchTheFieldsFailsNamingTableAndField)
{
    // The table is replaced under the same name before the set opens, so opening is where the
    // difference must be found, not a later read or post.
    Exec("DROP TABLE \"Pga_Scholings.db\"");
    Exec(std::string("CREATE TABLE \"Pga_Scholings.db\" (") + GetParam().columns + ")");
    auto lines = ExpenseLines();
    try {
        lines->Open();
        FAIL() << "opened";
    } catch (const DatabaseError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Pga_Scholings.db"));
        EXPECT_THAT(error.what(), HasSubstr(GetParam().field));
    }
    // The refused opening leaves the set closed and consistent.
    EXPECT_FALSE(lines->Active());
    EXPECT_NO_THROW(lines->CheckConsistency());
}

// A declared field without a column, an amount kept as text, a whole number kept as a real, and a
// number column that is not the primary key. In the last case SQLite would hand out no numbers for
// new rows.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutTest,
    ::testing::Values(
        LayoutCase{"MissingColumn", "NR INTEGER PRIMARY KEY AUTOINCREMENT, ID INTEGER, CAT TEXT, BEDRAG REAL, AANGEVER TEXT",
                   "OMSCHRIJVING"},
        LayoutCase{"MoneyAsText",
                   "NR INTEGER PRIMARY KEY AUTOINCREMENT, ID INTEGER, CAT TEXT, OMSCHRIJVING TEXT, BEDRAG TEXT, AANGEVER TEXT",
                   "BEDRAG"},
        LayoutCase{"IntegerAsReal",
                   "NR INTEGER PRIMARY KEY AUTOINCREMENT, ID REAL, CAT TEXT, OMSCHRIJVING TEXT, BEDRAG REAL, AANGEVER TEXT", "ID"},
        LayoutCase{"AutoincrementNotTheKey",
                   "NR INTEGER, ID INTEGER, CAT TEXT, OMSCHRIJVING TEXT, BEDRAG REAL, AANGEVER TEXT", "NR"}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

TEST_F(StoreTest, ExtraStoredColumnsAreLeftAlone)
{
    // The column exists in the file alone; the table object declares no field for it, and that
    // does not stop it from opening.
    Exec("ALTER TABLE \"Belplichtige.db\" ADD COLUMN STRAAT TEXT");
    Exec("INSERT INTO \"Belplichtige.db\" (ID, CORRESP_NAAM, STRAAT) VALUES (5, 'Jansen', 'Dorpsstraat 1')");
    auto taxpayers = Taxpayers();
    taxpayers->Open();
    taxpayers->Edit();
    taxpayers->FieldByName("P_NAAM").SetText("Pietersen");
    // The post must leave the undeclared column alone. Writing the row back from the declared
    // fields only would lose the street.
    taxpayers->Post();
    // Joining with a null gives null in SQL, so one comparison shows that both the street and the
    // new name are there.
    EXPECT_EQ(Column("SELECT STRAAT || '/' || P_NAAM FROM \"Belplichtige.db\""), std::vector<std::string>{"Dorpsstraat 1/Pietersen"});
}

}  // namespace

}  // namespace scholing
