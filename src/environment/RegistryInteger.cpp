/*
 * Turns one stored setting into an integer: an absent value yields the caller's default, while a
 * value of another type raises an error instead of passing for absent.
 */
#include "environment/RegistryInteger.h"

#include "base/Errors.h"

namespace scholing {

std::int32_t ReadRegistryInteger(const SettingsStore& store, const std::string& key, const std::string& valueName,
                                 std::int32_t defaultValue)
{
    const StoredSetting setting = store.Read(key, valueName);
    switch (setting.kind) {
    case StoredSetting::Kind::Integer:
        return setting.integer;
    case StoredSetting::Kind::OtherType:
        throw Error("Ongeldig gegevenstype voor '" + valueName + "'");
    case StoredSetting::Kind::Absent:
        break;
    }
    return defaultValue;
}

}  // namespace scholing
