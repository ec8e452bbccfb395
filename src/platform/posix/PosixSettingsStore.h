#pragma once
// The per-user settings outside Windows: an INI file whose sections are the registry key paths
// and whose values are decimal 32-bit integers, under the same names:
//
//   [\Software\Zor\Z2008\WindowInfo]
//   Width=800
//   TabHeight=30
//
// The file is the one named by the environment variable SCHOLING_SETTINGS, else
// $XDG_CONFIG_HOME/scholing/settings.ini, else ~/.config/scholing/settings.ini (FilePath). Key paths and
// value names compare without regard to case and to a leading separator, as registry names do;
// of a name given twice the first counts. Lines starting with ";" or "#" are comments; a
// byte-order mark at the start of the file is no part of its first line. A file that cannot be
// read, or that is no regular file or too large to be one, is a key that cannot be opened:
// every value takes its default. A value whose text is not a decimal 32-bit integer is a value
// of another type. The store never writes the file.

#include <string>

#include "base/Environment.h"
#include "environment/SettingsStore.h"

namespace scholing {

class PosixSettingsStore final : public SettingsStore {
public:
    explicit PosixSettingsStore(std::string file) : file_(std::move(file)) {}
    // The file the environment names.
    static std::string FilePath(const Environment& environment);

    StoredSetting Read(const std::string& key, const std::string& valueName) const override;

private:
    std::string file_;
};

}  // namespace scholing
