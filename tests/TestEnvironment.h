#pragma once
// Environment variables a test sets for itself and for the library code it calls.

#include <cstdlib>
#include <string>

namespace scholing {

inline void SetEnvironment(const char* name, const std::string& value)
{
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

}  // namespace scholing
