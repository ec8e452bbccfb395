/*
 * Looks up one integer by section and value name in an INI text. Every Read loads the file and
 * scans it from the top, with no cache, so an edited file counts from the next call on. The scan
 * keeps one piece of state, whether the current section is the wanted one, and hands the first
 * matching value to Parse.
 */
#include "platform/posix/PosixSettingsStore.h"

#include <algorithm>
#include <charconv>

#include "base/FileBytes.h"
#include "base/IniText.h"

namespace scholing {

namespace {

std::string WithoutLeadingSeparator(const std::string& key)
{
    // For an empty key or one of separators alone the search gives npos; the minimum turns that
    // into the size, so substr returns an empty string instead of throwing.
    return key.substr(std::min(key.find_first_not_of('\\'), key.size()));
}

StoredSetting Parse(const std::string& text)
{
    std::int32_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes a minus but no plus, so "+30" is read from the 3.
    if (first != last && *first == '+') ++first;
    const auto result = std::from_chars(first, last, value);
    // The whole text must be used up: "30px" stops early, and 2147483648 overflows 32 bits; both
    // become OtherType.
    if (first == last || result.ec != std::errc() || result.ptr != last) return {StoredSetting::Kind::OtherType, 0};
    return {StoredSetting::Kind::Integer, value};
}

}  // namespace

std::string PosixSettingsStore::FilePath(const Environment& environment)
{
    // A variable that is set but empty counts as not set.
    if (const std::string named = environment.Value("SCHOLING_SETTINGS"); !named.empty()) return named;
    if (const std::string config = environment.Value("XDG_CONFIG_HOME"); !config.empty()) {
        return config + "/scholing/settings.ini";
    }
    const std::string* home = environment.Find("HOME");
    return (home ? *home : std::string(".")) + "/.config/scholing/settings.ini";
}

StoredSetting PosixSettingsStore::Read(const std::string& key, const std::string& valueName) const
{
    const FileContent content = ReadFileBytes(file_);
    if (!content) return {};
    const std::string wanted = WithoutLeadingSeparator(key);
    bool inKey = false;
    for (const std::string& raw : SplitLines(WithoutByteOrderMark(content.bytes))) {
        const std::string line = Trim(raw);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            inKey = SameName(WithoutLeadingSeparator(Trim(line.substr(1, line.size() - 2))), wanted);
            continue;
        }
        const auto equals = line.find('=');
        if (inKey && equals != std::string::npos && SameName(Trim(line.substr(0, equals)), valueName)) {
            // The first match ends the search, even when its text is no integer.
            return Parse(Trim(line.substr(equals + 1)));
        }
    }
    return {};
}

}  // namespace scholing
