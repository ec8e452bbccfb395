/*
 * Rebuilds, from a recorded trace of file operations, the folder a power cut at a given point may
 * leave. The constructor works out once which later sync makes each operation durable. StatesAt
 * compares those indexes with the cut point to split the operations into durable and pending, and
 * hands the durable ones, with varying choices of the pending, to Apply; Written hands over all of
 * them. Apply replays its list from the initial files, so the list must be in trace order. The
 * object stays unchanged after construction; only the caller's random generator advances.
 */
#include "reliability/PowerCut.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

namespace scholing {

namespace {

// Larger than every index, so the test against the cut point in StatesAt fails without a special
// case.
constexpr std::size_t Never = static_cast<std::size_t>(-1);
constexpr std::size_t SectorSize = 512;

bool ChangesFiles(const FileOperation& operation)
{
    return operation.kind != FileOperation::Sync && operation.kind != FileOperation::FolderSync;
}

}  // namespace

// For the trace create, write, sync, folder sync of one file (0 to 3), the write gets 2, and the
// create gets 3 under Posix but 2 under Windows.
PowerCut::PowerCut(FileTrace trace, FolderSyncs syncs) : trace_(std::move(trace))
{
    const auto& operations = trace_.operations;
    const auto firstAfter = [&](std::size_t i, auto makesDurable) {
        for (std::size_t j = i + 1; j < operations.size(); ++j)
            if (makesDurable(operations[j])) return j;
        return Never;
    };
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const FileOperation& operation = operations[i];
        const auto fileSynced = [&](const FileOperation& o) { return o.kind == FileOperation::Sync && o.file == operation.file; };
        const auto folderSynced = [](const FileOperation& o) { return o.kind == FileOperation::FolderSync; };
        std::size_t after = Never;
        switch (operation.kind) {
        case FileOperation::Write:
        case FileOperation::Truncate:
            after = firstAfter(i, fileSynced);
            break;
        case FileOperation::Create:
            after = syncs == FolderSyncs::Windows ? firstAfter(i, fileSynced) : firstAfter(i, folderSynced);
            break;
        case FileOperation::Delete:
            if (syncs == FolderSyncs::Posix) after = firstAfter(i, folderSynced);
            break;
        case FileOperation::Sync:
        case FileOperation::FolderSync:
            break;
        }
        // Syncs get an entry too, so that the indexes stay those of the operations.
        durableAfter_.push_back(after);
    }
}

std::vector<PowerCut::State> PowerCut::StatesAt(std::size_t point, int randomChoices, std::mt19937& random) const
{
    std::vector<Kept> durable;
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < point; ++i) {
        if (!ChangesFiles(trace_.operations[i])) continue;
        // A cut at point has run operations 0 to point - 1. A write whose sync is operation 5 is
        // still pending at point 5 and durable at 6.
        if (durableAfter_[i] < point) {
            durable.push_back({i});
        } else {
            pending.push_back(i);
        }
    }
    // Both lists ascend and share no operation, so merging by index restores trace order;
    // appending instead would replay an older pending write over a newer durable one.
    const auto withDurable = [&](const std::vector<Kept>& kept) {
        std::vector<Kept> all;
        std::merge(durable.begin(), durable.end(), kept.begin(), kept.end(), std::back_inserter(all),
                   [](const Kept& a, const Kept& b) { return a.operation < b.operation; });
        return Apply(all);
    };
    std::vector<State> states{{"worst case", Apply(durable)}};
    if (pending.empty()) return states;
    const std::string ofPending = " of " + std::to_string(pending.size());
    for (std::size_t count = 1; count <= pending.size(); ++count) {
        std::vector<Kept> kept;
        for (std::size_t i = 0; i < count; ++i) kept.push_back({pending[i]});
        states.push_back({"in order up to " + std::to_string(count) + ofPending, withDurable(kept)});
    }
    for (int choice = 0; choice < randomChoices; ++choice) {
        std::vector<Kept> kept;
        std::string keptText;
        std::string tornText;
        for (std::size_t i = 0; i < pending.size(); ++i) {
            const FileOperation& operation = trace_.operations[pending[i]];
            const std::size_t sectors = (operation.data.size() + SectorSize - 1) / SectorSize;
            // A single sector is kept or lost whole; the upper limit keeps the shift that builds
            // the mask's range within 64 bits.
            const bool tearable = operation.kind == FileOperation::Write && sectors > 1 && sectors < 64;
            switch (std::uniform_int_distribution<int>(0, tearable ? 2 : 1)(random)) {
            case 0:
                break;
            case 1:
                kept.push_back({pending[i]});
                // The numbers in the text are places among the pending operations, from 1, not
                // indexes in the trace.
                keptText += (keptText.empty() ? "" : ",") + std::to_string(i + 1);
                break;
            default:
                kept.push_back({pending[i], std::uniform_int_distribution<std::uint64_t>(0, (1ull << sectors) - 1)(random)});
                tornText += (tornText.empty() ? "" : ",") + std::to_string(i + 1);
                break;
            }
        }
        states.push_back({"random: kept " + (keptText.empty() ? std::string("none") : keptText) + ", torn " +
                              (tornText.empty() ? std::string("none") : tornText) + ofPending,
                          withDurable(kept)});
    }
    return states;
}

FolderState PowerCut::Written(std::size_t point) const
{
    std::vector<Kept> all;
    for (std::size_t i = 0; i < point; ++i)
        if (ChangesFiles(trace_.operations[i])) all.push_back({i});
    return Apply(all);
}

// Contents are held by file number and names apart from them, so writes to a file whose creation
// was lost are replayed but do not show up in the folder.
FolderState PowerCut::Apply(const std::vector<Kept>& operations) const
{
    std::map<std::string, int> names = trace_.initialFiles;
    std::map<int, std::string> contents;
    for (const auto& [name, file] : trace_.initialFiles) contents[file] = trace_.initial.at(name);
    for (const Kept& kept : operations) {
        const FileOperation& operation = trace_.operations[kept.operation];
        std::string& content = contents[operation.file];
        switch (operation.kind) {
        case FileOperation::Create:
            // If an earlier deletion was lost, the new file takes the name over from the old one.
            names[operation.name] = operation.file;
            break;
        case FileOperation::Delete: {
            // A deletion removes the file it deleted, not one that a lost creation left.
            const auto named = names.find(operation.name);
            if (named != names.end() && named->second == operation.file) names.erase(named);
            break;
        }
        case FileOperation::Write: {
            const auto offset = static_cast<std::size_t>(operation.offset);
            // The length grows even for a torn write: sectors that were not written past the old
            // end read as zeros.
            if (content.size() < offset + operation.data.size()) content.resize(offset + operation.data.size(), '\0');
            for (std::size_t at = 0; at < operation.data.size(); at += SectorSize) {
                // For 1,200 bytes, mask 5 (binary 101) writes bytes 0 to 511 and 1,024 to 1,199
                // and leaves the middle sector as it was.
                if (!(kept.sectors >> (at / SectorSize) & 1)) continue;
                // The minimum makes a short last sector replace just its own length, here 176
                // bytes; a full 512 would cut away file content behind the write.
                content.replace(offset + at, std::min(SectorSize, operation.data.size() - at), operation.data, at,
                                SectorSize);
            }
            break;
        }
        case FileOperation::Truncate:
            content.resize(static_cast<std::size_t>(operation.offset), '\0');
            break;
        case FileOperation::Sync:
        case FileOperation::FolderSync:
            break;
        }
    }
    FolderState folder;
    for (const auto& [name, file] : names) folder[name] = contents[file];
    return folder;
}

}  // namespace scholing
