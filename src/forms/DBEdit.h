#pragma once
// A single-line edit on one field of a data source. Not focused it shows the field's display
// text, focused its edit text (a read-only edit keeps the display text). The first typed
// change puts the set into edit state (an empty set: insert), and so do a cut and a paste; a
// printable character the field cannot take, or one more than a text field holds, is refused
// with a beep; Escape gives back the field's text. The text goes into
// the field when the record is updated (a post gathering the controls' values) and when the
// edit loses the focus; if that raises, the edit selects its text and keeps the focus.
// OnChange runs when the shown text changes, and when a value of the field is first shown
// after its set opens, even if the text stays as it was.

#include <memory>
#include <string>

#include "forms/Edit.h"

namespace scholing {

class DataSource;
class Field;

class DBEdit : public Edit {
public:
    DBEdit(Control* parent, std::string name);
    ~DBEdit() override;

    DataSource* GetDataSource() const;
    void SetDataSource(DataSource* source);
    void SetDataField(const std::string& fieldName);
    // The bound field while the set is open; null otherwise.
    Field* GetField() const;
    DataSource* EditedSource() const override { return GetDataSource(); }
    Field* EditedField() const override { return GetField(); }
    // The user changed the text since it was last loaded from the field.
    bool Modified() const { return modified_; }

    // Writes a changed text into the field now (the set must be editing).
    void UpdateRecord();
    // Shows text in place of the field's until the field's value is loaded again; the field
    // and Modified() stay as they are.
    void ShowText(const std::string& text);

    bool AcceptsChar(unsigned char key) const override;

protected:
    void KeyDown(int& key, ShiftState shift) override;
    void KeyPress(unsigned char& key) override;
    void FocusEntered() override;
    void FocusLeaving() override;
    bool CanModify() override;
    int TextLimit() const override;
    void Changed() override;
    TextAlign PaintAlignment() const override;
    void PasteRefused(Application& application, const std::string& pasted) override;

private:
    class Link;

    // Shows the field's value again, dropping what the user typed.
    void LoadFromField();
    bool FieldEditable() const;

    std::unique_ptr<Link> link_;
    std::string dataField_;
    bool modified_ = false;
    bool loading_ = false;
    bool showsField_ = false;  // the text shown is the field's, not the closed set's blank
    bool hasFocus_ = false;
};

}  // namespace scholing
