#include "environment/AliasDirectory.h"

#include "tablestore/AliasRegistry.h"

namespace scholing {

std::string AliasDirectory(const std::string& alias)
{
    // An empty result leaves the control directory to the engine: a failure here is no error.
    try {
        if (const auto description = DescribeAlias(alias)) return description->path;
    } catch (...) {
    }
    return {};
}

}  // namespace scholing
