/*
 * Ties a temporary folder to the environment variables through which scholing-host finds its
 * files. The constructor sets them, Init makes the household, and each Call then writes a script,
 * runs the host and leaves a transcript to read. The variables belong to the whole test program,
 * so the session constructed last decides which files the host uses.
 */
#include "end_to_end/HostSession.h"
#include "TestFiles.h"

#include <filesystem>
#include <fstream>

namespace scholing::test {

namespace {

namespace fs = std::filesystem;

}  // namespace

HostSession::HostSession() : directory_(UniqueDirectory("scholing-e2e"))
{
    const fs::path dir(directory_);
    SetEnvironment("SCHOLING_ALIASES", (dir / "aliases.ini").string());
    // Not there: every window setting takes its default.
    SetEnvironment("SCHOLING_SETTINGS", (dir / "settings.ini").string());
    SetEnvironment("SCHOLING_PLAYBACK", (dir / "playback.txt").string());
    SetEnvironment("SCHOLING_TRANSCRIPT", (dir / "transcript.txt").string());
}

HostSession::~HostSession()
{
    std::error_code ignored;
    // The overload with an error code does not throw when a file cannot be removed, as a
    // destructor must not.
    fs::remove_all(directory_, ignored);
}

std::string HostSession::DataDirectory() const
{
    return (fs::path(directory_) / "data").string();
}

HostRun HostSession::Init()
{
    if (OnServer()) {
        // Each Init on a server replaces the session's database object; it is kept as a member so
        // that it lives as long as the session.
        server_ = std::make_unique<ServerDatabase>(false);
        return RunHost({"init", "--odbc", server_->Connection(), "--password-file", ServerDatabase::PasswordFile()}, directory_);
    }
    return RunHost({"init", DataDirectory()}, directory_);
}

HostRun HostSession::Call(int id, int declarant, const std::vector<std::string>& script)
{
    const fs::path dir(directory_);
    {
        // The inner scope closes the file, so the whole script is on disk before the host starts.
        std::ofstream playback(dir / "playback.txt", std::ios::binary | std::ios::trunc);
        for (const std::string& line : script) playback << line << "\n";
    }
    std::error_code ignored;
    fs::remove(dir / "transcript.txt", ignored);
    return RunHost({"call", "--declarant", std::to_string(declarant), "--id", std::to_string(id)}, directory_);
}

std::vector<std::string> HostSession::Transcript() const
{
    return ReadLines(fs::path(directory_) / "transcript.txt");
}

std::string ReportLine(const HostRun& run, const std::string& table)
{
    for (const std::string& line : run.output) {
        // Matches at the start of a line only; the first such line wins.
        if (line.rfind(table, 0) == 0) return line;
    }
    return {};
}

}  // namespace scholing::test
