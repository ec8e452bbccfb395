#pragma once
// A broken property ends the run as a crash does, so that libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace scholing {

// The input as a C string literal, so that the report can be pasted into a unit test.
inline std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X\"\"", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// As much of a message as an exception's what() can carry: up to its first NUL.
inline std::string AsWhat(const std::string& message)
{
    return message.substr(0, message.find('\0'));
}

inline void Require(bool holds, const char* property, const std::string& input)
{
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\ninput: %s\n", property, Quoted(input).c_str());
    std::abort();
}

}  // namespace scholing
