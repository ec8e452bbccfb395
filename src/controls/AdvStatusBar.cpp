#include "controls/AdvStatusBar.h"

namespace scholing {

TAdvStatusBar::TAdvStatusBar(Control* parent, std::string name) : StatusBar(parent, std::move(name))
{
    SetAcceptsControls(true);
}

}  // namespace scholing
