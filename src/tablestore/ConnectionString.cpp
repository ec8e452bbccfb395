/*
 * Turns a connection string into an ordered list of attributes and back, and uses that list to
 * find or drop passwords. The password functions parse the whole text first, so a semicolon inside
 * a braced value does not end the attribute. Formatting puts braces where a plain value would not
 * survive parsing again. Nothing is raised here for a malformed part: it is skipped or read as far
 * as it goes.
 */
#include "tablestore/ConnectionString.h"

#include <algorithm>

#include "base/IniText.h"

namespace scholing {

std::vector<ConnectionAttribute> ParseConnectionString(const std::string& text)
{
    std::vector<ConnectionAttribute> attributes;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t equals = text.find('=', at);
        const std::size_t semicolon = text.find(';', at);
        // In "A;B=1" the semicolon comes before the equals sign, so "A" is passed over and reading
        // resumes at "B".
        if (equals == std::string::npos || (semicolon != std::string::npos && semicolon < equals)) {
            // A part without a value: skipped, as drivers skip it.
            if (semicolon == std::string::npos) break;
            at = semicolon + 1;
            continue;
        }
        ConnectionAttribute attribute{Trim(text.substr(at, equals - at)), {}};
        at = equals + 1;
        while (at < text.size() && text[at] == ' ') ++at;
        if (at < text.size() && text[at] == '{') {
            for (++at; at < text.size(); ++at) {
                // A doubled brace stands for one, a single one ends the value: "{a}};b}" gives
                // "a};b". Without a closing brace the value runs to the end of the text.
                if (text[at] == '}') {
                    if (at + 1 < text.size() && text[at + 1] == '}') {
                        attribute.value += '}';
                        ++at;
                        continue;
                    }
                    ++at;
                    break;
                }
                attribute.value += text[at];
            }
            // Text between the closing brace and the next semicolon is dropped.
            const std::size_t end = text.find(';', at);
            at = end == std::string::npos ? text.size() : end + 1;
        } else {
            const std::size_t end = text.find(';', at);
            attribute.value = Trim(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
            at = end == std::string::npos ? text.size() : end + 1;
        }
        if (!attribute.key.empty()) attributes.push_back(std::move(attribute));
    }
    return attributes;
}

std::string FormatConnectionString(const std::vector<ConnectionAttribute>& attributes)
{
    std::string text;
    for (const ConnectionAttribute& attribute : attributes) {
        if (!text.empty()) text += ';';
        text += attribute.key + '=';
        // A space asks for braces too, because parsing trims a plain value. An equals sign does
        // not: only the first one after a key separates.
        const bool braced = attribute.value.find_first_of(";{} ") != std::string::npos;
        if (!braced) {
            text += attribute.value;
            continue;
        }
        text += '{';
        for (const char c : attribute.value) {
            text += c;
            if (c == '}') text += '}';
        }
        text += '}';
    }
    return text;
}

bool IsPasswordKey(const std::string& key)
{
    return SameName(key, "PWD") || SameName(key, "PASSWORD");
}

bool HoldsPassword(const std::string& text)
{
    const auto attributes = ParseConnectionString(text);
    return std::any_of(attributes.begin(), attributes.end(), [](const ConnectionAttribute& a) { return IsPasswordKey(a.key); });
}

std::string WithoutPassword(const std::string& text)
{
    auto attributes = ParseConnectionString(text);
    attributes.erase(std::remove_if(attributes.begin(), attributes.end(),
                                    [](const ConnectionAttribute& a) { return IsPasswordKey(a.key); }),
                     attributes.end());
    return FormatConnectionString(attributes);
}

}  // namespace scholing
