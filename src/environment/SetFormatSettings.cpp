/*
 * Replaces the whole settings object with a freshly default-constructed FormatSettings, discarding
 * earlier changes.
 */
#include "environment/SetFormatSettings.h"

namespace scholing {

void SetFormatSettings(FormatSettings& settings)
{
    settings = FormatSettings{};
}

}  // namespace scholing
