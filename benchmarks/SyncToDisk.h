#pragma once
// A benchmark's database, written in bulk by its setup, put on disk before any timed run, so
// that the first run's commits do not pay for flushing the setup's pages.

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace scholing {

inline void SyncToDisk(const std::string& file)
{
    sqlite3* db = nullptr;
    sqlite3_file* handle = nullptr;
    const bool synced = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                        sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK &&
                        sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &handle) == SQLITE_OK && handle &&
                        handle->pMethods && handle->pMethods->xSync(handle, SQLITE_SYNC_FULL) == SQLITE_OK;
    sqlite3_close(db);
    if (!synced) throw std::runtime_error("cannot sync " + file);
}

}  // namespace scholing
