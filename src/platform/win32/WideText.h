#pragma once
// Text crosses the Windows API as UTF-16; inside the library it is UTF-8.

#include <string>

namespace scholing {

std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

}  // namespace scholing
