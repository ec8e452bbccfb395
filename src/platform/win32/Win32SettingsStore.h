#pragma once
// The per-user settings in the Windows registry below HKEY_CURRENT_USER. Keys are opened for
// reading only and never created; a value counts as an integer only when it is a REG_DWORD of
// four bytes.

#include "environment/SettingsStore.h"

namespace scholing {

class Win32SettingsStore final : public SettingsStore {
public:
    StoredSetting Read(const std::string& key, const std::string& valueName) const override;
};

}  // namespace scholing
