#pragma once

#include <string>

namespace scholing {

// The information text under the overview's totals (RichEdit1); the window implements it.
class InfoTextHook {
public:
    virtual ~InfoTextHook() = default;
    // Replaces the whole text; lines are separated by "\n".
    virtual void SetText(const std::string& text) = 0;
};

}  // namespace scholing
