#pragma once

#include "forms/Image.h"

namespace scholing {

// The tool bar's pictures, drawn by code at 32 x 32 pixels on a transparent background.
class ToolPictures {
public:
    static Image EuroSign();          // blue
    static Image WasteBin();
    static Image PocketCalculator();
};

}  // namespace scholing
