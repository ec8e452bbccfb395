#include "platform/win32/Win32SettingsStore.h"

#include <algorithm>

#include <windows.h>

namespace scholing {

namespace {

std::wstring Widen(const std::string& text)
{
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

}  // namespace

StoredSetting Win32SettingsStore::Read(const std::string& key, const std::string& valueName) const
{
    // The registry takes sub-key paths without the leading separator.
    const std::wstring subKey = Widen(key.substr(std::min(key.find_first_not_of('\\'), key.size())));
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) return {};

    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof data;
    const LONG result =
        RegQueryValueExW(handle, Widen(valueName).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    RegCloseKey(handle);

    if (result == ERROR_SUCCESS && type == REG_DWORD && size == sizeof data) {
        return {StoredSetting::Kind::Integer, static_cast<std::int32_t>(data)};
    }
    if (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) return {StoredSetting::Kind::OtherType, 0};
    return {};
}

}  // namespace scholing
