#include "controls/SumLineDBEdit.h"

namespace scholing {

TDBLineEdit::TDBLineEdit(Control* parent, std::string name) : DBEdit(parent, std::move(name)) {}

}  // namespace scholing
