#pragma once
// The engine's default session. It holds the network control directory: the directory whose
// control file coordinates shared access to the tables. SQLite coordinates access inside the
// database file itself, so the store only records the setting; every database connection
// opened afterwards keeps the value it was opened under.

#include <string>

namespace scholing {

class Session {
public:
    void SetNetworkControlDirectory(const std::string& directory) { networkControlDirectory_ = directory; }
    const std::string& NetworkControlDirectory() const { return networkControlDirectory_; }

private:
    std::string networkControlDirectory_;  // empty: the engine's own choice
};

Session& DefaultSession();

}  // namespace scholing
