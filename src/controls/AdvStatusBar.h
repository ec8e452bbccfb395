#pragma once

#include "forms/StatusBar.h"

namespace scholing {

// A status bar that accepts child controls, so a progress bar can lie on one of its panels.
class TAdvStatusBar : public StatusBar {
public:
    TAdvStatusBar(Control* parent, std::string name);
};

}  // namespace scholing
