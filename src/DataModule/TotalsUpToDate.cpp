/*
 * Keeps one flag in a function-local static and hands it out by reference, so every caller reads
 * and writes the same variable.
 */
#include "DataModule/TotalsUpToDate.h"

namespace scholing {

bool& TotalsUpToDate()
{
    static bool upToDate = true;
    return upToDate;
}

}  // namespace scholing
