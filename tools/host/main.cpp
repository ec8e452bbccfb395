// scholing-host: a stand-in for the host program.
//   scholing-host init DIR
//       creates the sample household in DIR and registers DIR as the alias "ZOR08"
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
#include "tablestore/Session.h"

namespace {

constexpr const char* HostAlias = "ZOR08";

// As the library finds it.
std::string AliasFile()
{
    const auto value = [](const char* name) {
        const char* text = std::getenv(name);
        return std::string(text ? text : "");
    };
    return scholing::AliasFilePath({value("SCHOLING_ALIASES"), value("APPDATA"), value("XDG_CONFIG_HOME"), value("HOME")});
}

struct CallOptions {
    std::string library;
    std::int32_t declarant = 1;
    std::int32_t id = 1;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::uintptr_t hostWindow = 0;
};

int Usage()
{
    std::fprintf(stderr,
                 "usage: scholing-host init DIR\n"
                 "       scholing-host call [--library FILE] [--declarant N] [--id N] [--left N] [--top N]"
                 " [--host-window H]\n");
    return 2;
}

bool ParseCallOptions(int argc, char** argv, CallOptions& options)
{
    for (int i = 2; i < argc; ++i) {
        if (i + 1 >= argc) return false;
        const std::string name = argv[i];
        const char* value = argv[++i];
        char* end = nullptr;
        const long long number = std::strtoll(value, &end, 0);
        const bool numeric = *value != '\0' && *end == '\0';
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

int RunCall(const CallOptions& options)
{
    ScholingLibraryHandle library(options.library);
    const HostPlacementRecord placement{options.left, options.top, 0, 0};
    const std::int32_t result = library.Call(options.declarant, options.id, options.hostWindow, placement);
    std::printf("result: %d\n", result);

    scholing::Session session;
    session.SetAliasFile(AliasFile());
    if (!session.DescribeAlias(HostAlias)) throw std::runtime_error(std::string("no alias ") + HostAlias + " in " + AliasFile());
    std::fputs(scholing::HostTablesReport(*session.ForAlias(HostAlias), options.id).c_str(), stdout);
    return 0;
}

int RunInit(const std::string& directory)
{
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
    try {
        if (std::strcmp(argv[1], "call") == 0) {
            CallOptions options;
            if (!ParseCallOptions(argc, argv, options)) return Usage();
            return RunCall(options);
        }
        if (std::strcmp(argv[1], "init") == 0) {
            if (argc != 3) return Usage();
            return RunInit(argv[2]);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "scholing-host: %s\n", error.what());
        return 1;
    }
    return Usage();
}
