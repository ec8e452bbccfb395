#pragma once

#include <string>

namespace scholing {

class Session;

// The directory behind a database alias, as the session's alias file describes it; an empty
// text when the alias is unknown, names a server, or the file cannot be read. Never raises.
std::string AliasDirectory(const Session& session, const std::string& alias);

}  // namespace scholing
