/*
 * Finds the driver manager and fills one table of its function pointers, which LoadApi hands out
 * for the rest of the process. Load stops at the first name it cannot find and LoadApi then gives
 * null, so a caller never gets a half-filled table. FirstDiagnostic uses that table to ask why a
 * call on a handle failed.
 */
#include "tablestore/OdbcApi.h"

#include <cstring>

#include "base/SystemLibrary.h"

namespace scholing::odbc {

namespace {

template <class Function>
bool Take(void* library, const char* name, Function& function)
{
    void* address = SystemLibraryFunction(library, name);
    static_assert(sizeof address == sizeof function);
    // C++ does not promise a cast from a data pointer to a function pointer, so the bits are
    // copied; a missing name leaves the function null.
    std::memcpy(&function, &address, sizeof function);
    return address != nullptr;
}

Api Load(bool& complete)
{
    Api api{};
    void* library = LoadSystemLibrary(DriverManagerName());
    // The narrow-text functions: the data passes as UTF-8 bytes.
    complete = library && Take(library, "SQLAllocHandle", api.AllocHandle) && Take(library, "SQLFreeHandle", api.FreeHandle) &&
               Take(library, "SQLSetEnvAttr", api.SetEnvAttr) && Take(library, "SQLSetConnectAttr", api.SetConnectAttr) &&
               Take(library, "SQLGetConnectAttr", api.GetConnectAttr) &&
               Take(library, "SQLDriverConnect", api.DriverConnect) && Take(library, "SQLDisconnect", api.Disconnect) &&
               Take(library, "SQLPrepare", api.Prepare) && Take(library, "SQLExecute", api.Execute) &&
               Take(library, "SQLExecDirect", api.ExecDirect) && Take(library, "SQLBindParameter", api.BindParameter) &&
               Take(library, "SQLNumResultCols", api.NumResultCols) && Take(library, "SQLDescribeCol", api.DescribeCol) &&
               Take(library, "SQLFetch", api.Fetch) && Take(library, "SQLGetData", api.GetData) &&
               Take(library, "SQLRowCount", api.RowCount) &&
               Take(library, "SQLMoreResults", api.MoreResults) && Take(library, "SQLFreeStmt", api.FreeStmt) &&
               Take(library, "SQLEndTran", api.EndTran) && Take(library, "SQLGetDiagRec", api.GetDiagRec);
    return api;
}

}  // namespace

const char* DriverManagerName()
{
#ifdef _WIN32
    return "odbc32.dll";
#else
    return "libodbc.so.2";
#endif
}

const Api* LoadApi()
{
    static bool complete = false;
    // Runs once, at the first call, and writes complete on the way; a failed load is therefore not
    // tried again.
    static const Api api = Load(complete);
    return complete ? &api : nullptr;
}

Diagnostic FirstDiagnostic(const Api& api, SmallInt type, Handle handle)
{
    Char state[6] = {};
    Integer native = 0;
    Char message[1024] = {};
    SmallInt got = 0;
    // A text longer than the buffer comes back cut, with SuccessWithInfo, and still counts;
    // without a record both strings are empty.
    if (!Succeeded(api.GetDiagRec(type, handle, 1, state, &native, message, sizeof message, &got))) return {};
    return {reinterpret_cast<const char*>(state), reinterpret_cast<const char*>(message)};
}

}  // namespace scholing::odbc
