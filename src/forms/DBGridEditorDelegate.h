#pragma once
// The grid's one way to its cell editor. It makes the editor the first time a cell is edited
// and reuses it; fills it from the selected field (the edit text, and for a text field its
// size as the most characters it takes); commits a changed text into that field; rolls a
// change back; and keeps the editor over the current cell. The editor asks it whether it may
// change its text and which characters it takes, and tells it when the user changed the text.

#include <string>

namespace scholing {

class DataLink;
class DBGrid;
class InplaceEditor;

class DBGridEditorDelegate {
public:
    DBGridEditorDelegate(DBGrid& grid, DataLink& link);

    InplaceEditor* Editor() const { return editor_; }  // null until first needed
    bool IsOpen() const;
    // The user changed the text since it was filled in.
    bool Modified() const { return modified_; }

    // Opens the editor on the current cell when that cell can be edited, and gives it the
    // focus while the grid has it.
    void Open();
    // Closes the editor; a focus it held goes back to the grid.
    void Close();
    // Closes the editor while the focus leaves the grid anyway.
    void CloseOnExit();
    // The selected field's edit text into the editor, not as a change of the user's; a text
    // field's size is the most characters it takes.
    void Fill();
    // A changed text into the selected field, which may refuse it (the change stays).
    void Commit();
    // Gives up a change (or a text that no longer belongs to the current cell): an open
    // editor is filled again.
    void Rollback();
    // Over the current cell, after a move or a change of the layout.
    void Place();

    // For the editor.
    bool CanModify();
    bool AcceptsChar(unsigned char key) const;
    // Raises the selected field's error for text that is no value of it.
    void CheckText(const std::string& text) const;
    void TextChanged() { modified_ = true; }

private:
    bool CanOpen() const;

    DBGrid& grid_;
    DataLink& link_;
    InplaceEditor* editor_ = nullptr;
    bool modified_ = false;
};

}  // namespace scholing
