#pragma once
// A SQLite file system for the tests that fails the Nth read, write, sync or lock of the
// files the store opens, a write failing as a full disk does. Registered as the default, so
// the store's connections open through it; without a fault armed it passes every call on.

namespace scholing {

enum class FileCall { Read, Write, Sync, Lock };

void RegisterFaultyFileSystem();

// The call of that kind after `left` more succeed fails; a persisting fault then fails every
// later call of that kind too, as a full disk or a file turned read-only does.
void ArmFault(FileCall call, long left, bool persisting = false);
void DisarmFault();
// Whether the armed fault has struck since it was armed.
bool FaultInjected();
// Whether a failing sync was the last read, write, sync or lock of its file before the file
// closed: the sync of the open journal that SQLite's Windows layer makes as the connection
// closes, whose failure the engine tells nobody (the journal is empty, nothing is lost).
bool FaultStruckBeforeClose();

}  // namespace scholing
