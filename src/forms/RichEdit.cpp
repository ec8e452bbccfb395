/*
 * A Memo that leaves the Tab order as it is built.
 */
#include "forms/RichEdit.h"

namespace scholing {

RichEdit::RichEdit(Control* parent, std::string name) : Memo(parent, std::move(name))
{
    SetTabStop(false);
}

}  // namespace scholing
