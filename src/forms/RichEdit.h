#pragma once

#include "forms/Memo.h"

namespace scholing {

// A text display set from code, as the computation's explanation: read-only lines, words
// wrapped, not a tab stop.
class RichEdit : public Memo {
public:
    RichEdit(Control* parent, std::string name);
};

}  // namespace scholing
