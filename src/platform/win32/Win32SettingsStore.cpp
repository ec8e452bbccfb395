/*
 * Reads one registry value per call and sorts the outcome into integer, other type or nothing.
 */
#include "platform/win32/Win32SettingsStore.h"

#include <algorithm>

#include <windows.h>

#include "platform/win32/WideText.h"

namespace scholing {

StoredSetting Win32SettingsStore::Read(const std::string& key, const std::string& valueName) const
{
    // The registry takes sub-key paths without the leading separator.
    const std::wstring subKey = WideFromUtf8(key.substr(std::min(key.find_first_not_of('\\'), key.size())));
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) return {};

    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof data;
    const LONG result =
        RegQueryValueExW(handle, WideFromUtf8(valueName).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    RegCloseKey(handle);

    if (result == ERROR_SUCCESS && type == REG_DWORD && size == sizeof data) {
        // The four bytes are taken as signed: 0xFFFFFFFF reads as -1.
        return {StoredSetting::Kind::Integer, static_cast<std::int32_t>(data)};
    }
    // Data longer than four bytes, such as a long string, gives ERROR_MORE_DATA: the value exists
    // but is no integer. A missing value falls through to the empty answer.
    if (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) return {StoredSetting::Kind::OtherType, 0};
    return {};
}

}  // namespace scholing
