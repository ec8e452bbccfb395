/*
 * Converts between the types callers use and the variant kept in the table's row buffer. Reads ask
 * the table for the current value and branch on what it holds; writes branch on the field's
 * declared type. Each setter first asks the table whether the field may be written, then converts,
 * then goes through Store, which checks the text length and hands the value to the table. Typed
 * text takes the same route, but reports unreadable numbers with another error type.
 */
#include "tablestore/Field.h"

#include <limits>

#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "base/Windows1252.h"
#include "tablestore/Table.h"

namespace scholing {

namespace {

std::string InvalidValue(const std::string& text, const std::string& fieldName)
{
    return "'" + text + "' is geen geldige waarde voor veld '" + fieldName + "'";
}

// Whole euros, halves to even, as classic currency-to-integer conversion rounds.
std::int64_t WholeEuros(Currency value)
{
    const std::int64_t count = value.Count();
    // Division cuts towards zero, so rest carries the sign of the amount. With 10,000 counts to
    // the euro, 2.50 leaves 2 and a rest of 5,000, exactly half, and stays 2 because 2 is even.
    // 3.50 becomes 4, and -3.50 becomes -4.
    std::int64_t whole = count / Currency::CountsPerEuro;
    const std::int64_t rest = count % Currency::CountsPerEuro;
    const std::int64_t half = Currency::CountsPerEuro / 2;
    const std::int64_t magnitude = rest < 0 ? -rest : rest;
    if (magnitude > half || (magnitude == half && whole % 2 != 0)) whole += count < 0 ? -1 : 1;
    return whole;
}

// The largest typed amount, either sign. A household would need more than 922,337 lines of it
// before a category total, or the computation over the six of them, could leave Currency's
// range (922,337,203,685,477 euros).
constexpr double MaxTypedAmount = 999999999;

// A typed amount; one that does not read, or is larger than MaxTypedAmount, is refused.
template <class Kind>
Currency TypedMoney(const std::string& text, const std::string& fieldName, const FormatSettings& settings)
{
    double number = 0;
    // Kind is the error raised: SetString asks for a ConversionError, SetText and CheckText for a
    // DatabaseError.
    if (!TextToFloat(text, number, settings)) throw Kind(InvalidValue(text, fieldName));
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // as well. The test must come before the conversion to Currency.
    if (!(number >= -MaxTypedAmount && number <= MaxTypedAmount)) {
        throw Kind("Het bedrag '" + text + "' is te groot voor veld '" + fieldName +
                   "' (ten hoogste 999.999.999, ten minste -999.999.999)");
    }
    return Currency::FromDouble(number);
}

bool FitsInteger(std::int64_t value)
{
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

// The slot is the number of fields the table has at this moment, so a field must be constructed
// before it is added to the table's list.
Field::Field(Table& table, std::string fieldName, FieldType type, int size, bool calculated)
    : table_(table),
      index_(table.fields_.size()),
      fieldName_(std::move(fieldName)),
      type_(type),
      size_(size),
      calculated_(calculated),
      alignment_(type == FieldType::Text ? Alignment::Left : Alignment::Right)
{
}

bool Field::IsNull() const
{
    return std::holds_alternative<std::monostate>(table_.ValueOf(*this));
}

Currency Field::AsCurrency() const
{
    const FieldValue& value = table_.ValueOf(*this);
    if (const auto* number = std::get_if<std::int64_t>(&value)) return Currency::FromEuros(*number);
    if (const auto* money = std::get_if<Currency>(&value)) return *money;
    // Text is read with the table's format settings, so the same text can give another amount
    // under another decimal separator.
    if (const auto* text = std::get_if<std::string>(&value)) return Currency::FromDouble(StrToFloat(*text, table_.Formats()));
    return Currency();
}

std::string Field::AsString() const
{
    const FieldValue& value = table_.ValueOf(*this);
    if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    if (const auto* money = std::get_if<Currency>(&value)) return FormatGeneral(money->ToDouble(), table_.Formats());
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return std::string();
}

std::int32_t Field::AsInteger() const
{
    const FieldValue& value = table_.ValueOf(*this);
    std::int64_t whole = 0;
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        whole = *number;
    } else if (const auto* money = std::get_if<Currency>(&value)) {
        whole = WholeEuros(*money);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        return StrToInt(*text);
    }
    // Money reaches far beyond 32 bits: 3,000,000,000 euros raises here instead of being cut to a
    // wrong number.
    if (!FitsInteger(whole)) throw DatabaseError(InvalidValue(std::to_string(whole), fieldName_));
    return static_cast<std::int32_t>(whole);
}

void Field::Store(FieldValue value)
{
    // The limit counts characters, not UTF-8 bytes, so an accented letter does not use up two
    // places. A size of 0 sets no limit.
    if (const auto* text = std::get_if<std::string>(&value); text && size_ > 0 && Utf8Length(*text) > static_cast<std::size_t>(size_)) {
        throw DatabaseError("De tekst '" + *text + "' is te lang voor veld '" + fieldName_ + "' (ten hoogste " +
                            std::to_string(size_) + " tekens)");
    }
    table_.Store(*this, std::move(value));
}

void Field::SetCurrency(Currency value)
{
    // Asked before converting, so a field that may not be written raises that error first,
    // whatever the value.
    table_.CheckWritable(*this);
    switch (type_) {
    case FieldType::Money:
        Store(value);
        return;
    case FieldType::AutoIncrement:
    case FieldType::Integer: {
        const std::int64_t whole = WholeEuros(value);
        // The range is checked after rounding, but the message shows the amount as it was given.
        if (!FitsInteger(whole)) throw DatabaseError(InvalidValue(FormatGeneral(value.ToDouble(), table_.Formats()), fieldName_));
        Store(whole);
        return;
    }
    case FieldType::Text:
        Store(FormatGeneral(value.ToDouble(), table_.Formats()));
        return;
    }
}

void Field::SetString(const std::string& value)
{
    table_.CheckWritable(*this);
    // Blank text is no value, as in the classic engine.
    if (value.empty()) {
        // Only text of length zero becomes null. A text of spaces goes on to the conversion, or is
        // stored as it is in a text field.
        Store(FieldValue());
        return;
    }
    switch (type_) {
    case FieldType::Text:
        Store(value);
        return;
    case FieldType::AutoIncrement:
    case FieldType::Integer: {
        std::int32_t number = 0;
        if (!TextToInt(value, number)) throw ConversionError(InvalidValue(value, fieldName_));
        Store(std::int64_t{number});
        return;
    }
    case FieldType::Money:
        Store(TypedMoney<ConversionError>(value, fieldName_, table_.Formats()));
        return;
    }
}

void Field::SetInteger(std::int32_t value)
{
    table_.CheckWritable(*this);
    switch (type_) {
    case FieldType::AutoIncrement:
    case FieldType::Integer:
        Store(std::int64_t{value});
        return;
    case FieldType::Money:
        Store(Currency::FromEuros(value));
        return;
    case FieldType::Text:
        Store(std::to_string(value));
        return;
    }
}

void Field::Clear()
{
    table_.CheckWritable(*this);
    Store(FieldValue());
}

// An empty format gives the plain text of a number, and stored text ignores the format. Null gives
// empty text even when a format is set.
std::string Field::Formatted(const std::string& format) const
{
    const FieldValue& value = table_.ValueOf(*this);
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        return format.empty() ? std::to_string(*number) : FormatFloat(format, static_cast<long double>(*number), table_.Formats());
    }
    if (const auto* money = std::get_if<Currency>(&value)) {
        return format.empty() ? FormatGeneral(money->ToDouble(), table_.Formats()) : FormatFloat(format, money->ToEuros(), table_.Formats());
    }
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return std::string();
}

std::string Field::DisplayText() const
{
    return Formatted(displayFormat_);
}

std::string Field::EditText() const
{
    // Without an edit format the display format serves, as classic fields do.
    return Formatted(editFormat_.empty() ? displayFormat_ : editFormat_);
}

void Field::SetText(const std::string& text)
{
    // Empty text goes to SetString for number fields too, where it is stored as null.
    if (type_ == FieldType::Text || text.empty()) {
        SetString(text);
        return;
    }
    table_.CheckWritable(*this);
    // A typed number that does not read is a database error, as the window's error
    // handling expects from a data-aware field.
    if (type_ == FieldType::Money) {
        Store(TypedMoney<DatabaseError>(text, fieldName_, table_.Formats()));
        return;
    }
    // Raises the DatabaseError for unreadable text first; SetString would raise a ConversionError
    // for it.
    CheckText(text);
    Store(std::int64_t{StrToInt(text)});
}

// Neither asks whether the field may be written nor runs OnValidate, so text that passes here can
// still be refused by SetText.
void Field::CheckText(const std::string& text) const
{
    if (type_ == FieldType::Text || text.empty()) return;
    if (type_ == FieldType::Money) {
        // The amount is thrown away; the call is made for the error it raises.
        TypedMoney<DatabaseError>(text, fieldName_, table_.Formats());
        return;
    }
    std::int32_t number = 0;
    if (!TextToInt(text, number)) throw DatabaseError(InvalidValue(text, fieldName_));
}

bool Field::IsValidChar(char32_t c) const
{
    if (type_ == FieldType::Text) return true;
    // Going through unsigned char keeps a separator above 127 from turning negative where char is
    // signed, which would never equal c.
    const auto decimal = static_cast<unsigned char>(table_.Formats().decimalSeparator);
    // Judges one character without its place in the text, so "1-2" passes here; the conversion
    // decides about the whole.
    return (c >= U'0' && c <= U'9') || c == U'+' || c == U'-' || c == U'E' || c == U'e' || c == decimal;
}

}  // namespace scholing
