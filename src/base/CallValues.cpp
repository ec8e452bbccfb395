/*
 * Holds one program-wide CallValues, zero at first, handed out by reference.
 */
#include "base/CallValues.h"

namespace scholing {

CallValues& CurrentCallValues()
{
    static CallValues values;
    return values;
}

}  // namespace scholing
