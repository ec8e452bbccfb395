// The record set's fields: declared, found by name, read and written through the row buffer,
// and the calculated ones computed on each fetch.

#include "tablestore/TableInternals.h"

#include <utility>

#include "base/Errors.h"
#include "tablestore/RowCursor.h"

namespace scholing {

// Reads choose their source in a fixed order: a live row view, then the key buffer in SetKey
// state, then the row buffer. Writes go through Store, which checks the state before it touches a
// slot and marks edited slots as assigned. LoadCurrent refills the row buffer from the cursor and
// then runs OnCalcFields, during which only calculated fields may be written. A field's index_ is
// its slot in these buffers, so their length must match fields_.
Field* Table::FindField(const std::string& fieldName) const
{
    for (const auto& field : fields_) {
        if (SameFieldName(field->FieldName(), fieldName)) return field.get();
    }
    return nullptr;
}

Field& Table::FieldByName(const std::string& fieldName) const
{
    Field* field = FindField(fieldName);
    if (!field) Fail("veld '" + fieldName + "' bestaat niet");
    return *field;
}

// Names that differ only in ASCII letter case count as duplicates: with NAAM declared, adding Naam
// fails.
Field& Table::AddField(const std::string& fieldName, FieldType type, int size)
{
    CheckInactive();
    if (FindField(fieldName)) Fail("veld '" + fieldName + "' bestaat al");
    fields_.push_back(std::make_unique<Field>(*this, fieldName, type, size, false));
    return *fields_.back();
}

Field& Table::AddCalculatedField(const std::string& fieldName, FieldType type)
{
    CheckInactive();
    if (FindField(fieldName)) Fail("veld '" + fieldName + "' bestaat al");
    fields_.push_back(std::make_unique<Field>(*this, fieldName, type, 0, true));
    return *fields_.back();
}

void Table::CheckOwn(const Field& field) const
{
    // The index is range-checked before it is used, so a field with a slot beyond this table's
    // fails here instead of reading past fields_.
    if (&field.table_ != this || field.index_ >= fields_.size() || fields_[field.index_].get() != &field) {
        Fail("veld '" + field.FieldName() + "' hoort niet bij deze tabel");
    }
}

const FieldValue& Table::ValueOf(const Field& field) const
{
    CheckOwn(field);
    // The view outranks the state, so a row being shown reads its own values even while another is
    // being edited.
    if (view_) return (*view_)[field.index_];
    if (state_ == DataSetState::SetKey) return keyBuffer_[field.index_];
    if (buffer_.empty()) return NullValue();
    return buffer_[field.index_];
}

void Table::CheckWritable(const Field& field) const
{
    CheckOwn(field);
    if (view_) Fail("veld '" + field.FieldName() + "' kan niet worden gewijzigd terwijl een rij wordt getoond");
    switch (state_) {
    case DataSetState::SetKey:
        if (field.index_ != stored_->KeyField()) Fail("alleen het sleutelveld kan worden ingevuld, niet '" + field.FieldName() + "'");
        return;
    case DataSetState::CalcFields:
        if (!field.Calculated()) Fail("veld '" + field.FieldName() + "' kan niet worden gewijzigd tijdens het berekenen");
        return;
    case DataSetState::Edit:
    case DataSetState::Insert:
        if (field.Calculated()) Fail("berekend veld '" + field.FieldName() + "' kan alleen worden berekend");
        if (field.ReadOnly()) Fail("veld '" + field.FieldName() + "' kan niet worden gewijzigd");
        return;
    default:
        Fail("de tabel is niet in wijzig- of invoegmodus");
    }
}

void Table::Store(Field& field, FieldValue value)
{
    const StateChange change(*this);
    CheckWritable(field);
    const std::size_t slot = field.index_;
    if (state_ == DataSetState::SetKey) {
        keyBuffer_[slot] = std::move(value);
        return;
    }
    // The new value is in the buffer before OnValidate runs, so the handler can read it through
    // the field. If the handler throws, the old value returns, and assigned_ and modified_ stay as
    // they were.
    FieldValue previous = std::exchange(buffer_[slot], std::move(value));
    if (field.OnValidate) {
        try {
            field.OnValidate(field);
        } catch (...) {
            buffer_[slot] = std::move(previous);
            throw;
        }
    }
    // A calculated value is no edit: setting modified_ here would break the rule that a set in
    // Browse state is unmodified.
    if (state_ == DataSetState::CalcFields) return;
    assigned_[slot] = true;
    modified_ = true;
    ReportFieldChanged(field);
}

void Table::LoadCurrent()
{
    assigned_.assign(fields_.size(), false);
    if (!cursor_->OnRow()) {
        // No row was fetched: every field, calculated ones included, reads null.
        std::fill(buffer_.begin(), buffer_.end(), FieldValue());
        return;
    }
    buffer_ = cursor_->Current().values;
    CalculateFields();
}

void Table::CalculateFields()
{
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // Cleared first, so a field the handler skips reads null and not the previous row's
        // result.
        if (fields_[i]->Calculated()) buffer_[i] = FieldValue();
    }
    if (!OnCalcFields) return;
    const DataSetState saved = state_;
    state_ = DataSetState::CalcFields;
    try {
        OnCalcFields(*this);
    } catch (...) {
        // Left in CalcFields, the set would go on refusing writes to ordinary fields.
        state_ = saved;
        throw;
    }
    state_ = saved;
}

}  // namespace scholing
