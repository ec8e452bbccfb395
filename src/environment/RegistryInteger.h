#pragma once

#include <cstdint>
#include <string>

#include "environment/SettingsStore.h"

namespace scholing {

// The integer stored under key and valueName, or defaultValue when the key or the value is
// absent. A value of another type raises an Error that names the value.
std::int32_t ReadRegistryInteger(const SettingsStore& store, const std::string& key, const std::string& valueName,
                                 std::int32_t defaultValue);

}  // namespace scholing
