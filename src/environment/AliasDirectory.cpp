#include "environment/AliasDirectory.h"

#include "tablestore/Session.h"

namespace scholing {

std::string AliasDirectory(const Session& session, const std::string& alias)
{
    // An empty result leaves the control directory to the engine: a failure here is no error.
    try {
        if (const auto description = session.DescribeAlias(alias)) return description->path;
    } catch (...) {
    }
    return {};
}

}  // namespace scholing
