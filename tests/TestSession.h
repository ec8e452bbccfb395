#pragma once
// The engine session of a test program's own record sets, on the alias file the program
// named in SCHOLING_ALIASES (read at each use, as a call's entry point reads it).

#include <cstdlib>
#include <string>

#include "tablestore/Session.h"

namespace scholing {

inline std::string TestAliasFile()
{
    const char* file = std::getenv("SCHOLING_ALIASES");
    return file ? file : "";
}

inline Session& TestSession()
{
    static Session session;
    session.SetAliasFile(TestAliasFile());
    return session;
}

}  // namespace scholing
