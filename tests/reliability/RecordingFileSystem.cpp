/*
 * Passes SQLite's file calls to the file system below and, while recording, appends those that
 * succeeded on the recorded folder's database and journal to one trace. Open ties a file handle to
 * a name and a file number; the write, truncate and sync methods look the handle up, and Close
 * forgets it. Folder syncs are not observed but derived from the platform rules chosen at the
 * start. All of it shares the single recorder, which has no lock of its own. The shim is
 * registered once, then StartRecording and StopRecording enclose the work to be traced.
 */
#include "reliability/RecordingFileSystem.h"

#include <filesystem>
#include <unordered_map>
#include <utility>

#include "TestFiles.h"
#include "reliability/FileSystemShim.h"

namespace scholing {
namespace {

namespace fs = std::filesystem;

// An open file of the folder that the trace follows.
struct Followed {
    std::string name;
    int file = 0;
    bool folderSyncDue = false;  // POSIX: a journal opened to create; its first sync syncs the folder
};

struct Recorder {
    bool on = false;
    FolderSyncs syncs = FolderSyncs::Posix;
    fs::path folder;
    FileTrace trace;
    std::map<std::string, int> current;  // the file each name holds now
    int files = 0;                       // files numbered so far
    std::unordered_map<const sqlite3_file*, Followed> followed;
} recorder;

// Null means that the call is passed on unrecorded: either nothing is being recorded or the handle
// was not opened under the recorder.
Followed* Follows(const sqlite3_file* file)
{
    if (!recorder.on) return nullptr;
    const auto found = recorder.followed.find(file);
    return found == recorder.followed.end() ? nullptr : &found->second;
}

// The name within the recorded folder; empty for a file elsewhere.
std::string NameInFolder(const char* path)
{
    if (!recorder.on || !path) return {};
    const fs::path file(path);
    std::error_code error;
    // Compares the folders themselves, not their spelling, so a path through a symbolic link
    // matches too. With the error argument, a folder that does not exist counts as elsewhere
    // instead of throwing.
    if (!fs::equivalent(file.parent_path(), recorder.folder, error)) return {};
    return file.filename().string();
}

void Record(FileOperation operation)
{
    recorder.trace.operations.push_back(std::move(operation));
}

int Close(sqlite3_file* f)
{
    // The entry goes before the handle is closed, as SQLite may use the same address for another
    // file later.
    recorder.followed.erase(f);
    return RealFile(f)->pMethods->xClose(RealFile(f));
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
{
    const int code = RealFile(f)->pMethods->xWrite(RealFile(f), data, amount, offset);
    // The real write comes first and only its success is recorded, so the trace holds no change
    // that the file did not get.
    if (const Followed* followed = Follows(f); followed && code == SQLITE_OK) {
        Record({.kind = FileOperation::Write, .name = followed->name, .file = followed->file, .offset = offset,
                .data = std::string(static_cast<const char*>(data), static_cast<std::size_t>(amount))});
    }
    return code;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size)
{
    const int code = RealFile(f)->pMethods->xTruncate(RealFile(f), size);
    if (const Followed* followed = Follows(f); followed && code == SQLITE_OK) {
        Record({.kind = FileOperation::Truncate, .name = followed->name, .file = followed->file, .offset = size});
    }
    return code;
}
int Sync(sqlite3_file* f, int flags)
{
    const int code = RealFile(f)->pMethods->xSync(RealFile(f), flags);
    if (Followed* followed = Follows(f); followed && code == SQLITE_OK) {
        Record({.kind = FileOperation::Sync, .name = followed->name, .file = followed->file, .flags = flags});
        // Follows the journal's own sync in the trace, and only once per opening, since the flag
        // is cleared below.
        if (followed->folderSyncDue) Record({.kind = FileOperation::FolderSync, .name = followed->name});
        followed->folderSyncDue = false;
    }
    return code;
}
int DeviceCharacteristics(sqlite3_file* f)
{
    const int real = RealFile(f)->pMethods->xDeviceCharacteristics(RealFile(f));
    if (!Follows(f)) return real;
    // The bit is forced on or off whatever the host reports, so SQLite takes the chosen platform's
    // course on either system.
    return recorder.syncs == FolderSyncs::Windows ? real | SQLITE_IOCAP_UNDELETABLE_WHEN_OPEN
                                                  : real & ~SQLITE_IOCAP_UNDELETABLE_WHEN_OPEN;
}

const sqlite3_io_methods methods = [] {
    sqlite3_io_methods recording = PassingMethods();
    recording.xClose = Close;
    recording.xWrite = Write;
    recording.xTruncate = Truncate;
    recording.xSync = Sync;
    recording.xDeviceCharacteristics = DeviceCharacteristics;
    return recording;
}();

int Open(sqlite3_vfs* vfs, sqlite3_filename path, sqlite3_file* file, int flags, int* outFlags)
{
    const int code = OpenBelow(vfs, path, file, flags, outFlags, methods);
    // Other kinds of file, such as temporary ones, get an empty name and stay out of the trace.
    const std::string name =
        flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL) ? NameInFolder(path) : std::string();
    if (code != SQLITE_OK || name.empty()) return code;
    // Every change of the folder goes through here: what it holds is known (the layer's own
    // test of a file's existence takes an empty one for none).
    if (!recorder.current.count(name)) {
        recorder.current[name] = ++recorder.files;
        Record({.kind = FileOperation::Create, .name = name, .file = recorder.files});
    }
    const bool journalToCreate = (flags & SQLITE_OPEN_MAIN_JOURNAL) && (flags & SQLITE_OPEN_CREATE);
    recorder.followed[file] = {name, recorder.current[name], recorder.syncs == FolderSyncs::Posix && journalToCreate};
    return code;
}

int Delete(sqlite3_vfs* vfs, const char* path, int syncDir)
{
    const int code = Below(vfs)->xDelete(Below(vfs), path, syncDir);
    const std::string name = NameInFolder(path);
    if (code != SQLITE_OK || name.empty()) return code;
    // The number is looked up before the name is erased below, which is what makes the next
    // opening of that name count as a new file.
    Record({.kind = FileOperation::Delete, .name = name, .file = recorder.current[name], .flags = syncDir});
    recorder.current.erase(name);
    if (syncDir && recorder.syncs == FolderSyncs::Posix) Record({.kind = FileOperation::FolderSync, .name = name});
    return code;
}

}  // namespace

void RegisterRecordingFileSystem()
{
    // Static because SQLite keeps the pointer to a registered file system rather than a copy.
    static sqlite3_vfs vfs;
    RegisterShim(vfs, "recording", Open, Delete);
}

// Call this before the database is opened: a handle opened earlier is not in followed, so its
// writes and syncs would be missing from the trace.
void StartRecording(const std::string& folder, FolderSyncs syncs)
{
    recorder = Recorder{};
    recorder.syncs = syncs;
    recorder.folder = folder;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        recorder.trace.initial[name] = ReadFile(entry.path());
        recorder.trace.initialFiles[name] = recorder.current[name] = ++recorder.files;
    }
    recorder.on = true;
}

FileTrace StopRecording()
{
    recorder.on = false;
    recorder.followed.clear();
    // The trace is moved out, so RecordedOperations is to be asked before this call.
    return std::move(recorder.trace);
}

std::size_t RecordedOperations()
{
    return recorder.trace.operations.size();
}

}  // namespace scholing
