#pragma once
// The part of the ODBC 3 call interface the ODBC driver uses, loaded at run time from the
// system's driver manager (libodbc.so.2, or odbc32.dll from the Windows system folder), so
// that the library needs nothing installed while every alias names a folder. The types and
// values are those of the ODBC headers, declared here because the Windows headers may not be
// included outside the platform layer.

#include <cstdint>
#include <string>

#ifdef _WIN32
#define SCHOLING_ODBC_CALL __stdcall
#else
#define SCHOLING_ODBC_CALL
#endif

namespace scholing::odbc {

using Handle = void*;
using Return = short;
using SmallInt = short;
using USmallInt = unsigned short;
using Integer = std::int32_t;
using Len = long;  // SQLLEN: 32 bits on 32-bit Windows, 64 on 64-bit Linux
using ULen = unsigned long;
using Pointer = void*;
using Char = unsigned char;

inline constexpr SmallInt HandleEnv = 1;
inline constexpr SmallInt HandleDbc = 2;
inline constexpr SmallInt HandleStmt = 3;

inline constexpr Return Success = 0;
inline constexpr Return SuccessWithInfo = 1;
inline constexpr Return NoData = 100;
inline constexpr Return Error = -1;

inline constexpr bool Succeeded(Return code)
{
    return code == Success || code == SuccessWithInfo;
}

inline constexpr Integer AttrOdbcVersion = 200;
inline constexpr ULen OvOdbc3 = 3;
inline constexpr Integer AttrAutocommit = 102;
inline constexpr ULen AutocommitOff = 0;
inline constexpr ULen AutocommitOn = 1;
inline constexpr Integer AttrLoginTimeout = 103;
inline constexpr Integer AttrConnectionDead = 1209;
inline constexpr ULen ConnectionDeadTrue = 1;

inline constexpr USmallInt DriverNoPrompt = 0;
inline constexpr Integer Nts = -3;
inline constexpr Len NullData = -1;

inline constexpr SmallInt ParamInput = 1;
inline constexpr SmallInt CChar = 1;
inline constexpr SmallInt CDouble = 8;
inline constexpr SmallInt CSbigint = -25;

inline constexpr SmallInt TypeChar = 1;
inline constexpr SmallInt TypeNumeric = 2;
inline constexpr SmallInt TypeDecimal = 3;
inline constexpr SmallInt TypeInteger = 4;
inline constexpr SmallInt TypeSmallInt = 5;
inline constexpr SmallInt TypeFloat = 6;
inline constexpr SmallInt TypeReal = 7;
inline constexpr SmallInt TypeDouble = 8;
inline constexpr SmallInt TypeVarchar = 12;
inline constexpr SmallInt TypeBigInt = -5;
inline constexpr SmallInt TypeTinyInt = -6;

inline constexpr SmallInt Commit = 0;
inline constexpr SmallInt Rollback = 1;
inline constexpr USmallInt Close = 0;

// The functions, each null until the driver manager is loaded.
struct Api {
    Return(SCHOLING_ODBC_CALL* AllocHandle)(SmallInt type, Handle input, Handle* output);
    Return(SCHOLING_ODBC_CALL* FreeHandle)(SmallInt type, Handle handle);
    Return(SCHOLING_ODBC_CALL* SetEnvAttr)(Handle env, Integer attribute, Pointer value, Integer length);
    Return(SCHOLING_ODBC_CALL* SetConnectAttr)(Handle dbc, Integer attribute, Pointer value, Integer length);
    Return(SCHOLING_ODBC_CALL* GetConnectAttr)(Handle dbc, Integer attribute, Pointer value, Integer length,
                                               Integer* got);
    Return(SCHOLING_ODBC_CALL* DriverConnect)(Handle dbc, Pointer window, Char* in, SmallInt inLength, Char* out,
                                              SmallInt outLength, SmallInt* outGot, USmallInt completion);
    Return(SCHOLING_ODBC_CALL* Disconnect)(Handle dbc);
    Return(SCHOLING_ODBC_CALL* Prepare)(Handle stmt, Char* text, Integer length);
    Return(SCHOLING_ODBC_CALL* Execute)(Handle stmt);
    Return(SCHOLING_ODBC_CALL* ExecDirect)(Handle stmt, Char* text, Integer length);
    Return(SCHOLING_ODBC_CALL* BindParameter)(Handle stmt, USmallInt number, SmallInt direction, SmallInt cType,
                                              SmallInt sqlType, ULen columnSize, SmallInt digits, Pointer value,
                                              Len bufferLength, Len* indicator);
    Return(SCHOLING_ODBC_CALL* NumResultCols)(Handle stmt, SmallInt* columns);
    Return(SCHOLING_ODBC_CALL* DescribeCol)(Handle stmt, USmallInt column, Char* name, SmallInt nameLength,
                                            SmallInt* nameGot, SmallInt* type, ULen* size, SmallInt* digits,
                                            SmallInt* nullable);
    Return(SCHOLING_ODBC_CALL* Fetch)(Handle stmt);
    Return(SCHOLING_ODBC_CALL* GetData)(Handle stmt, USmallInt column, SmallInt cType, Pointer value, Len bufferLength,
                                        Len* indicator);
    Return(SCHOLING_ODBC_CALL* RowCount)(Handle stmt, Len* rows);
    Return(SCHOLING_ODBC_CALL* MoreResults)(Handle stmt);
    Return(SCHOLING_ODBC_CALL* FreeStmt)(Handle stmt, USmallInt option);
    Return(SCHOLING_ODBC_CALL* EndTran)(SmallInt type, Handle handle, SmallInt completion);
    Return(SCHOLING_ODBC_CALL* GetDiagRec)(SmallInt type, Handle handle, SmallInt record, Char* state, Integer* native,
                                           Char* message, SmallInt length, SmallInt* got);
};

// The driver manager's functions, loaded at the first call; null when it or one of them is
// missing.
const Api* LoadApi();
// The library the driver manager is loaded from, for messages.
const char* DriverManagerName();

// One diagnostic of a failed call: its SQLSTATE and the driver's text.
struct Diagnostic {
    std::string state;
    std::string message;
};
Diagnostic FirstDiagnostic(const Api& api, SmallInt type, Handle handle);

}  // namespace scholing::odbc
