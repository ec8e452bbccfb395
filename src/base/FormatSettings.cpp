/*
 * Builds the settings on the first call; later calls return the same modifiable object.
 */
#include "base/FormatSettings.h"

namespace scholing {

FormatSettings& CurrentFormatSettings()
{
    static FormatSettings settings;
    return settings;
}

}  // namespace scholing
