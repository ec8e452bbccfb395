#pragma once
// What the tests' SQLite file systems over the default one share: a file of their own in front
// of the default file system's, the calls they pass on unchanged, and their registration as
// the new default.

#include <sqlite3.h>

namespace scholing {

// A shim's file: its methods, then the default file system's file right behind it.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
};

inline sqlite3_file* RealFile(sqlite3_file* file)
{
    return reinterpret_cast<ShimFile*>(file)->real;
}

// Methods that pass every call on, for a shim to replace the ones it watches.
sqlite3_io_methods PassingMethods();

// Opens the file of the file system below, with methods in front of it once it has any.
int OpenBelow(sqlite3_vfs* shim, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags,
              const sqlite3_io_methods& methods);
// The file system below a shim.
sqlite3_vfs* Below(sqlite3_vfs* shim);

// Registers a shim over the default file system as the new default, once: its own open and
// delete, every other call passed on.
void RegisterShim(sqlite3_vfs& shim, const char* name, decltype(sqlite3_vfs::xOpen) open,
                  decltype(sqlite3_vfs::xDelete) remove);

}  // namespace scholing
