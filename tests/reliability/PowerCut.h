#pragma once
// The files a power cut could leave at a point of a recorded trace, in the manner of SQLite's
// own crash tests, from a small model of a disk:
//
// - A write or a truncation of a file is durable once that file is synced after it.
// - A file's creation or deletion changes its folder and is durable once the folder is synced
//   after it; on Windows, where SQLite syncs no folder, a created file is durable once it is
//   synced itself (NTFS writes a file's own metadata with its data), and a deletion never is.
// - Whatever is not durable may be lost, and the disk may keep any of it: the states built are
//   the worst case (everything not durable lost), the operations kept in their order up to
//   each one of them (a disk that writes in order, as ext4 orders data before the metadata
//   that follows it), and random choices of them, each lost, kept or (a write) torn: only some
//   of its sectors written.

#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "reliability/RecordingFileSystem.h"

namespace scholing {

// The files of the folder by name, as they would be found.
using FolderState = std::map<std::string, std::string>;

class PowerCut {
public:
    PowerCut(FileTrace trace, FolderSyncs syncs);

    std::size_t Points() const { return trace_.operations.size(); }

    // One state a cut could leave and how it came about ("worst case", "in order up to 3 of
    // 7", "random").
    struct State {
        std::string how;
        FolderState folder;
    };
    // The states a cut after the first `point` operations could leave, with `randomChoices`
    // random choices among the operations not yet durable.
    std::vector<State> StatesAt(std::size_t point, int randomChoices, std::mt19937& random) const;
    // The files as they stand after the first `point` operations, nothing lost: the process
    // killed there.
    FolderState Written(std::size_t point) const;

private:
    // An operation that reached the disk; a write maybe torn, with only some of its sectors.
    struct Kept {
        std::size_t operation;
        std::uint64_t sectors = ~std::uint64_t{0};  // of 512 bytes, the first the lowest bit
    };
    // The files after the given operations, in their order, from the trace's initial files.
    FolderState Apply(const std::vector<Kept>& operations) const;

    FileTrace trace_;
    std::vector<std::size_t> durableAfter_;  // per operation: the one that makes it durable; npos: none
};

}  // namespace scholing
