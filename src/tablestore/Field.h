#pragma once
// A field of a record set: a declared column (or a calculated value) of the set's current row.
// A field keeps no value of its own; it reads and writes the row buffer of its table, or the
// row a RowView shows.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "base/Currency.h"

namespace scholing {

class Table;

enum class FieldType {
    AutoIncrement,  // 32-bit integer the engine assigns on insert; read-only
    Integer,        // signed 32-bit integer
    Text,           // at most Size() characters
    Money,          // stored as a 64-bit float of euros, read as Currency
};

enum class Alignment { Left, Right, Center };

// A value in a row buffer: null, a whole number (integer and autoincrement fields), money, or
// UTF-8 text.
using FieldValue = std::variant<std::monostate, std::int64_t, Currency, std::string>;

class Field {
public:
    Field(Table& table, std::string fieldName, FieldType type, int size, bool calculated);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const std::string& FieldName() const { return fieldName_; }
    FieldType DataType() const { return type_; }
    int Size() const { return size_; }  // characters of a text field; 0 otherwise
    bool Calculated() const { return calculated_; }
    bool ReadOnly() const { return type_ == FieldType::AutoIncrement; }
    Table& DataSet() const { return table_; }

    // "#,0" shows 15000 as 15.000; "#" edits it as 15000. Empty: the type's plain text.
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(std::string format) { displayFormat_ = std::move(format); }
    const std::string& EditFormat() const { return editFormat_; }
    void SetEditFormat(std::string format) { editFormat_ = std::move(format); }
    // Numeric fields default to right, text to left.
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment alignment) { alignment_ = alignment; }

    bool IsNull() const;
    // Null reads as 0 or as empty text.
    Currency AsCurrency() const;
    std::string AsString() const;
    std::int32_t AsInteger() const;

    // Setting a field: converts the value (a conversion that fails raises), runs OnValidate
    // (an error there refuses the value; the field keeps its previous one), stores it in the
    // buffer, marks the row modified and notifies the data links. Allowed in edit and insert
    // state, for calculated fields in calc-fields state, for key fields in set-key state;
    // anywhere else a DatabaseError. A text longer than Size() is refused with a
    // DatabaseError.
    void SetCurrency(Currency value);
    void SetString(const std::string& value);  // integer fields take the decimal text
    void SetInteger(std::int32_t value);       // text fields take the decimal text
    void Clear();

    // The text a data-aware control shows: the display format when not focused, the edit
    // format when focused. Null shows as empty text.
    std::string DisplayText() const;
    std::string EditText() const;
    // Text a user typed: empty text clears; a number field takes a number in the current
    // format settings ("12,50"), anything else is refused with a DatabaseError that names the
    // text and the field.
    void SetText(const std::string& text);
    // Whether a typed character can be part of this field's text: numeric fields take the
    // digits, "+", "-", "E", "e" and the decimal separator; text fields take everything.
    bool IsValidChar(char32_t c) const;
    // Raises what SetText would raise for text that is no value of this field's type, storing
    // nothing.
    void CheckText(const std::string& text) const;

    // Runs while a new value is being set; reading the field gives the new value.
    std::function<void(Field&)> OnValidate;

private:
    // The private section belongs to the table store's implementation.
    friend class Table;

    void Store(FieldValue value);
    std::string Formatted(const std::string& format) const;

    Table& table_;
    std::size_t index_;  // the slot in the table's row buffers
    std::string fieldName_;
    FieldType type_;
    int size_;
    bool calculated_;
    std::string displayFormat_;
    std::string editFormat_;
    Alignment alignment_;
};

}  // namespace scholing
