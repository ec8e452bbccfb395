#pragma once
// What the window holds and has not stored: the pending changes of the sets a user edits
// through it (the expense lines, the general answers and the two sets on the totals row),
// stored or dropped in this one place.
// Guarantees: only a change is posted; a row nobody changed stays as stored (and keeps its
// declarant) and a new row nobody filled in is dropped, never stored empty. A post is on disk
// when it returns, or when the transaction it was made in commits. Posting with a following
// step does both in one transaction: both are committed together or neither is, and then
// every set that posted has its change back as typed, the totals are marked stale and the
// error is raised. Answers that another program changed since the window read them are never
// overwritten unseen: the user is told both, after the transaction has let go of the write
// lock, and the step runs again, storing the user's answers.

#include <functional>
#include <optional>
#include <vector>

#include "tablestore/Field.h"

namespace scholing {

class TDataModule1;
class Table;

class PendingEdits {
public:
    explicit PendingEdits(TDataModule1& dataModule);

    bool Any() const;
    // The values the controls hold go into their rows, without posting; an error raised there
    // (a conversion) is the control's, as when it is left.
    void Gather();
    // Posts each set with a change; returns the sets that posted. Errors go to the caller.
    std::vector<const Table*> Post();
    // The same for one set, edited through the window or not; true when it posted.
    bool Post(Table& set);
    void PostWith(const std::function<void()>& then);
    // Runs a storing step that posts pending edits (the close's transaction), telling the
    // user of answers changed meanwhile and running it again as the other steps here do.
    void Store(const std::function<void()>& step);
    // Every pending change dropped, the host's sets' included: the user chose to leave
    // without storing. A set that cannot read its row again (a database out of reach) still
    // stops editing.
    void Discard();

private:
    bool PostOne(Table& set);
    void TellAnswersChangedMeanwhile(const std::optional<std::vector<FieldValue>>& stored);

    TDataModule1& dataModule_;
};

}  // namespace scholing
