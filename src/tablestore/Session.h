#pragma once
// An engine session: the network control directory, the directory whose control file
// coordinates shared access to the tables, and the conventions its fields convert numbers
// and money to and from text under. SQLite coordinates access inside the database file
// itself, so the store only records the directory; every database connection opened
// afterwards keeps the value it was opened under.

#include <string>

#include "base/FormatSettings.h"

namespace scholing {

class Session {
public:
    void SetNetworkControlDirectory(const std::string& directory) { networkControlDirectory_ = directory; }
    const std::string& NetworkControlDirectory() const { return networkControlDirectory_; }

    FormatSettings& Formats() { return formats_; }
    const FormatSettings& Formats() const { return formats_; }

private:
    std::string networkControlDirectory_;  // empty: the engine's own choice
    FormatSettings formats_;
};

}  // namespace scholing
