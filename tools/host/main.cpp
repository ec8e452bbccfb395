// scholing-host: a stand-in for the host program.
//   scholing-host init DIR
//       creates the sample household in DIR and registers DIR as the alias "ZOR08"
//   scholing-host init --odbc CONNECTION [--password-file FILE]
//       creates the sample household's tables on the empty PostgreSQL database the ODBC
//       connection string (without a password) names, and registers it as the alias "ZOR08"
//   scholing-host call [--library FILE] [--declarant N] [--id N] [--left N] [--top N] [--host-window H]
//       calls GetPga_Scholings, then prints its result and what it left in the host's tables
//       for that ID

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include <filesystem>

#include "HostTablesReport.h"
#include "SampleHousehold.h"
#include "ScholingLibraryHandle.h"
#include "tablestore/AliasRegistry.h"
#include "tablestore/Database.h"
#include "tablestore/HouseholdSchema.h"
#include "tablestore/Session.h"

namespace {

// Both init routes register this name and RunCall looks it up, so they have to share it.
constexpr const char* HostAlias = "ZOR08";

// As the library finds it.
std::string AliasFile()
{
    // getenv returns null for an unset variable, from which a std::string must not be built; unset
    // and empty therefore look the same from here on.
    const auto value = [](const char* name) {
        const char* text = std::getenv(name);
        return std::string(text ? text : "");
    };
    return scholing::AliasFilePath({value("SCHOLING_ALIASES"), value("APPDATA"), value("XDG_CONFIG_HOME"), value("HOME")});
}

// The default ID 1 is the sample taxpayer who already has end-totals rows, so a plain call works
// on the sample household.
struct CallOptions {
    std::string library;
    std::int32_t declarant = 1;
    std::int32_t id = 1;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::uintptr_t hostWindow = 0;
};

// Returns exit code 2, which keeps a wrong command line apart from a failure while running,
// reported as 1.
int Usage()
{
    std::fprintf(stderr,
                 "usage: scholing-host init DIR\n"
                 "       scholing-host init --odbc CONNECTION [--password-file FILE]\n"
                 "       scholing-host call [--library FILE] [--declarant N] [--id N] [--left N] [--top N]"
                 " [--host-window H]\n");
    return 2;
}

// Reads name and value pairs after the command word. False means the caller should show the usage
// text; options may then be partly filled. A repeated option keeps its last value.
bool ParseCallOptions(int argc, char** argv, CallOptions& options)
{
    for (int i = 2; i < argc; ++i) {
        // A name at the very end has no value to go with it.
        if (i + 1 >= argc) return false;
        const std::string name = argv[i];
        const char* value = argv[++i];
        char* end = nullptr;
        // Base 0 accepts prefixes: "0x10" is 16 and "010" is 8.
        const long long number = std::strtoll(value, &end, 0);
        // The whole value has to be a number, so "12a" and an empty value are both rejected.
        const bool numeric = *value != '\0' && *end == '\0';
        // Tested before the numeric check because a file name need not be a number; the options
        // below all need one.
        if (name == "--library") {
            options.library = value;
        } else if (!numeric) {
            return false;
        } else if (name == "--declarant") {
            options.declarant = static_cast<std::int32_t>(number);
        } else if (name == "--id") {
            options.id = static_cast<std::int32_t>(number);
        } else if (name == "--left") {
            options.left = static_cast<std::int32_t>(number);
        } else if (name == "--top") {
            options.top = static_cast<std::int32_t>(number);
        } else if (name == "--host-window") {
            options.hostWindow = static_cast<std::uintptr_t>(number);
        } else {
            return false;
        }
    }
    return true;
}

// Calls the library first and only then opens its own session, so the report shows the tables as
// the call left them. The library's result is printed but does not affect the exit code.
int RunCall(const CallOptions& options)
{
    ScholingLibraryHandle library(options.library);
    const HostPlacementRecord placement{options.left, options.top, 0, 0};
    const std::int32_t result = library.Call(options.declarant, options.id, options.hostWindow, placement);
    std::printf("result: %d\n", result);

    scholing::Session session;
    session.SetAliasFile(AliasFile());
    // Comes after the result is printed, so a missing alias still lets the user see what the
    // library returned.
    if (!session.DescribeAlias(HostAlias)) throw std::runtime_error(std::string("no alias ") + HostAlias + " in " + AliasFile());
    std::fputs(scholing::HostTablesReport(*session.ForAlias(HostAlias), options.id).c_str(), stdout);
    return 0;
}

// The alias is registered first because the session finds the database through it. Tables are then
// created before the sample rows go in.
int RunServerInit(const std::string& connection, const std::string& passwordFile)
{
    const std::string aliasFile = AliasFile();
    scholing::RegisterServerAlias(aliasFile, HostAlias, connection, passwordFile);
    scholing::Session session;
    session.SetAliasFile(aliasFile);
    const auto database = session.ForAlias(HostAlias);
    // One table stands for the whole household: if it can be described, nothing is created or
    // inserted.
    if (database->DescribeTable("Pga_Scholings.db")) throw std::runtime_error("the database already holds a household");
    scholing::CreateServerHouseholdSchema(*database);
    scholing::FillSampleHousehold(*database);
    std::printf("%s: %s (%s)\n", HostAlias, database->Path().c_str(), aliasFile.c_str());
    return 0;
}

// Registers the alias last, so a directory that is refused leaves the alias file untouched.
int RunInit(const std::string& directory)
{
    // The alias must not depend on the current folder of whoever reads it later. From /home/u,
    // "./a/../data" becomes /home/u/data; symbolic links are not resolved.
    const std::string absolute = std::filesystem::absolute(directory).lexically_normal().string();
    scholing::CreateSampleHousehold(absolute);
    scholing::RegisterAlias(AliasFile(), HostAlias, absolute);
    std::printf("%s: %s (%s)\n", HostAlias, absolute.c_str(), AliasFile().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return Usage();
    // Exceptions from loading, opening, creating or reporting all end up in the one handler below,
    // which prints the message and returns 1.
    try {
        if (std::strcmp(argv[1], "call") == 0) {
            CallOptions options;
            if (!ParseCallOptions(argc, argv, options)) return Usage();
            return RunCall(options);
        }
        if (std::strcmp(argv[1], "init") == 0) {
            // The argument count includes the program name and the command, so 3 leaves room for
            // just the directory, 4 for the connection and 6 for the password file as well.
            if (argc == 3) return RunInit(argv[2]);
            if (argc == 4 && std::strcmp(argv[2], "--odbc") == 0) return RunServerInit(argv[3], "");
            if (argc == 6 && std::strcmp(argv[2], "--odbc") == 0 && std::strcmp(argv[4], "--password-file") == 0) {
                return RunServerInit(argv[3], argv[5]);
            }
            return Usage();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "scholing-host: %s\n", error.what());
        return 1;
    }
    // Reached only when the command is neither call nor init, since both branches return.
    return Usage();
}
