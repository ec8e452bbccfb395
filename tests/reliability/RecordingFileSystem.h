#pragma once
// A SQLite file system for the tests that records what the store does to the files of one
// folder, for the power-cut model: every creation, write, truncation, sync and deletion of the
// database and its journal, and the folder syncs that SQLite's own layer of the platform makes
// behind them. Registered as the default; while it records nothing it passes every call on.
//
// The folder syncs are those of SQLite's layers, which the file system above them cannot see:
// the POSIX layer syncs the folder at the first sync of a journal it opened to create, and
// after a deletion whose syncDir asks for it; the Windows layer never syncs a folder, and it
// reports that an open file cannot be deleted, so that a truncated journal stays open.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace scholing {

enum class FolderSyncs { Posix, Windows };

struct FileOperation {
    enum Kind { Create, Write, Truncate, Sync, Delete, FolderSync };
    Kind kind = Create;
    std::string name{};       // the file's name in the folder
    int file = 0;             // which file: a name deleted and created again names a new one
    std::int64_t offset = 0;  // Write: where it starts; Truncate: the new size
    std::string data{};       // Write: the bytes
    int flags = 0;            // Sync: SQLite's sync flags; Delete: its syncDir
};

// The files of the folder when the recording started, by name, and what was done to them.
struct FileTrace {
    std::map<std::string, std::string> initial;
    std::map<std::string, int> initialFiles;  // the file each initial name holds
    std::vector<FileOperation> operations;
};

void RegisterRecordingFileSystem();

// Starts a new trace of the folder's files, their content now taken as on the disk.
void StartRecording(const std::string& folder, FolderSyncs syncs);
// Ends the recording; the trace so far.
FileTrace StopRecording();
// The number of operations recorded so far.
std::size_t RecordedOperations();

}  // namespace scholing
