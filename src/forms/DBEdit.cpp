/*
 * Ties an edit to one field of the data source's current row. Link passes the data side's
 * notifications on: most reload the text through LoadFromField, and UpdateData has UpdateRecord
 * write it back. Two flags keep the directions apart: modified_ marks text not yet written to the
 * field, and loading_ keeps text set by the program from counting as such. hasFocus_ decides
 * between the field's editing and display forms, so it has to change before a reload.
 */
#include "forms/DBEdit.h"

#include <algorithm>

#include "base/Windows1252.h"
#include "tablestore/DataLink.h"
#include "tablestore/DataSource.h"
#include "tablestore/Field.h"
#include "tablestore/Table.h"

namespace scholing {

class DBEdit::Link : public DataLink {
public:
    explicit Link(DBEdit& edit) : edit_(edit) {}

protected:
    void ActiveChanged() override { edit_.LoadFromField(); }
    void EditingChanged() override { edit_.Invalidate(); }
    void DataSetChanged() override { edit_.LoadFromField(); }
    void RecordChanged(Field& field) override
    {
        if (&field == edit_.GetField()) edit_.LoadFromField();
    }
    void UpdateData() override { edit_.UpdateRecord(); }

private:
    DBEdit& edit_;
};

DBEdit::DBEdit(Control* parent, std::string name) : Edit(parent, std::move(name)), link_(std::make_unique<Link>(*this))
{
}

// Defined here because deleting link_ needs the complete Link class.
DBEdit::~DBEdit() = default;

DataSource* DBEdit::GetDataSource() const
{
    return link_->Source();
}

void DBEdit::SetDataSource(DataSource* source)
{
    link_->SetSource(source);
    LoadFromField();
}

void DBEdit::SetDataField(const std::string& fieldName)
{
    dataField_ = fieldName;
    LoadFromField();
}

Field* DBEdit::GetField() const
{
    Table* table = link_->DataSet();
    if (!table || !table->Active() || dataField_.empty()) return nullptr;
    return table->FindField(dataField_);
}

bool DBEdit::FieldEditable() const
{
    const Field* field = GetField();
    return field && !field->ReadOnly() && !field->Calculated() && !ReadOnly();
}

void DBEdit::LoadFromField()
{
    const Field* field = GetField();
    std::string text;
    // The editing form is shown only while the user could really change it; a focused read-only
    // field keeps its display form.
    if (field) text = hasFocus_ && FieldEditable() ? field->EditText() : field->DisplayText();
    const bool firstValue = field && !showsField_;
    showsField_ = field != nullptr;
    loading_ = true;
    // Clears loading_ on every way out, even when SetText throws; left set, it would keep later
    // typing from being marked as modified.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{loading_};
    modified_ = false;
    const std::string before = Text();
    SetText(text);
    // An empty field shown on an empty edit is a value shown all the same.
    if (firstValue && Text() == before) Changed();
    if (hasFocus_) SelectAll();
}

void DBEdit::UpdateRecord()
{
    if (!modified_) return;
    Field* field = GetField();
    if (!field) return;
    // If the field refuses the text with an error, modified_ stays true and the typed text still
    // counts as unsaved.
    field->SetText(Text());
    modified_ = false;
}

void DBEdit::ShowText(const std::string& text)
{
    loading_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{loading_};
    SetText(text);
}

bool DBEdit::CanModify()
{
    // The link is asked to start editing only for a field that can be changed.
    if (!FieldEditable()) return false;
    return link_->Edit();
}

int DBEdit::TextLimit() const
{
    const Field* field = GetField();
    if (!field || field->DataType() != FieldType::Text) return MaxLength();
    // The smaller limit holds: 10 here and 6 in the field give 6. A MaxLength of 0 sets no limit,
    // so the field's size counts alone.
    return MaxLength() > 0 ? std::min(MaxLength(), field->Size()) : field->Size();
}

bool DBEdit::AcceptsChar(unsigned char key) const
{
    const Field* field = GetField();
    // Codes below 32, such as backspace, are control keys and not text, so the field isn't asked
    // about them.
    if (key >= 32 && field && !field->IsValidChar(Windows1252ToCodePoint(key))) return false;
    return Edit::AcceptsChar(key);
}

void DBEdit::PasteRefused(Application& application, const std::string& pasted)
{
    if (const Field* field = GetField()) field->CheckText(pasted);
    Edit::PasteRefused(application, pasted);
}

void DBEdit::Changed()
{
    if (!loading_) modified_ = true;
    Edit::Changed();
}

TextAlign DBEdit::PaintAlignment() const
{
    if (hasFocus_) return Alignment();
    const Field* field = GetField();
    if (!field) return Alignment();
    switch (field->GetAlignment()) {
    // Qualified because inside the class plain Alignment names the member function.
    case scholing::Alignment::Left: return TextAlign::Left;
    case scholing::Alignment::Right: return TextAlign::Right;
    case scholing::Alignment::Center: return TextAlign::Center;
    }
    return Alignment();
}

void DBEdit::KeyDown(int& key, ShiftState shift)
{
    // Deleting changes the text like typing does.
    if (key == Key::Delete && !shift.ctrl && !shift.shift && !CanModify()) key = 0;
    // A refused Delete is 0 by now, so Edit never sees it.
    if (key != 0) Edit::KeyDown(key, shift);
}

void DBEdit::KeyPress(unsigned char& key)
{
    // Escape drops the unsaved typing by loading the field's value again.
    if (key == 27) {
        LoadFromField();
        key = 0;
        return;
    }
    Edit::KeyPress(key);
}

void DBEdit::FocusEntered()
{
    // Set before the reload, which then picks the editing form. Text still unsaved from before is
    // kept instead.
    hasFocus_ = true;
    if (!modified_) LoadFromField();
    Edit::FocusEntered();
}

void DBEdit::FocusLeaving()
{
    // An error while writing selects the text and goes on to the caller with hasFocus_ still true,
    // as DoExit then leaves the focus here.
    if (modified_ && link_->Editing()) {
        try {
            UpdateRecord();
        } catch (...) {
            SelectAll();
            throw;
        }
    }
    hasFocus_ = false;
    // With the focus flag off this brings back the display form, unless unsaved text remains.
    if (!modified_) LoadFromField();
    Invalidate();
}

}  // namespace scholing
