#include "environment/SetFormatSettings.h"

#include "base/FormatSettings.h"

namespace scholing {

void SetFormatSettings()
{
    CurrentFormatSettings() = FormatSettings{};
}

}  // namespace scholing
