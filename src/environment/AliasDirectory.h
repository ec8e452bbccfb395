#pragma once

#include <string>

namespace scholing {

// The directory behind a database alias, as the alias registry describes it; an empty text
// when the alias is unknown or the registry cannot be read. Never raises.
std::string AliasDirectory(const std::string& alias);

}  // namespace scholing
