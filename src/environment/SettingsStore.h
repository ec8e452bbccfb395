#pragma once
// The per-user settings the host product keeps (the registry on Windows, a settings file
// elsewhere), as the library reads them. The library never writes them.

#include <cstdint>
#include <string>

namespace scholing {

// What a store holds under one value name.
struct StoredSetting {
    enum class Kind {
        Absent,     // the key cannot be opened, or has no such value
        Integer,    // a 32-bit signed integer
        OtherType,  // a value of any other type
    };
    Kind kind = Kind::Absent;
    std::int32_t integer = 0;  // the value when kind is Integer
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // key is a path below the current user's root with a leading separator
    // ("\Software\Zor\Z2008\WindowInfo"). Never creates the key.
    virtual StoredSetting Read(const std::string& key, const std::string& valueName) const = 0;
};

}  // namespace scholing
