/*
 * Sends the statements a transaction has held back, together with the one whose answer is wanted,
 * as a single prepared text. Hold queues a statement; SendHeld empties the queue into an
 * OdbcBatch, binds its values through OdbcParameters, executes it and walks the results in the
 * same order to count the held writes. ForgetHeldFrom drops what a rolled back part still had in
 * the queue.
 */
#include "tablestore/OdbcBatch.h"

#include <algorithm>
#include <utility>

#include "tablestore/OdbcDatabase.h"

namespace scholing {

using namespace odbc;

bool OdbcParameters::Bind(const Api& api, Handle statement, const std::vector<FieldValue>& values)
{
    // The vector gets its full size first, because the driver keeps the addresses of its elements
    // until execution and growing it would move them.
    bound_.assign(values.size(), Bound());
    for (std::size_t k = 0; k < values.size(); ++k) {
        Bound& bound = bound_[k];
        bound.value = values[k];
        const auto number = static_cast<USmallInt>(k + 1);
        Return code = Success;
        if (const auto* integer = std::get_if<std::int64_t>(&bound.value)) {
            bound.integer = *integer;
            code = api.BindParameter(statement, number, ParamInput, CSbigint, TypeBigInt, 0, 0, &bound.integer, 0, &bound.indicator);
        } else if (const auto* money = std::get_if<Currency>(&bound.value)) {
            bound.real = money->ToDouble();
            code = api.BindParameter(statement, number, ParamInput, CDouble, TypeDouble, 0, 0, &bound.real, 0, &bound.indicator);
        } else if (auto* text = std::get_if<std::string>(&bound.value)) {
            bound.indicator = static_cast<Len>(text->size());
            // An empty text is still given column size 1, while its indicator carries the true
            // length 0.
            code = api.BindParameter(statement, number, ParamInput, CChar, TypeVarchar, std::max<ULen>(1, text->size()), 0,
                                     text->data(), static_cast<Len>(text->size()), &bound.indicator);
        } else {
            // A null of no type: the server takes it for what its place needs.
            static char nothing = 0;
            bound.indicator = NullData;
            code = api.BindParameter(statement, number, ParamInput, CChar, TypeVarchar, 1, 0, &nothing, 0, &bound.indicator);
        }
        if (!Succeeded(code)) return false;
    }
    return true;
}

OdbcBatch::OdbcBatch(const std::vector<HeldStatement>& statements)
{
    for (const HeldStatement& statement : statements) {
        if (!text.empty()) text += ";\r\n";
        text += statement.text;
        values.insert(values.end(), statement.values.begin(), statement.values.end());
    }
}

const HeldStatement& NamedByFailure(const std::vector<HeldStatement>& statements)
{
    // The list must not be empty: when it holds controls alone, the last one gives the name.
    const auto sent = std::find_if(statements.begin(), statements.end(), [](const HeldStatement& s) { return !s.control; });
    return sent != statements.end() ? *sent : statements.back();
}

void OdbcDatabase::Hold(HeldStatement statement)
{
    // A write held back counts as done, so that no set takes its rows for unchanged.
    if (statement.writes) {
        if (statement.writtenTable.empty()) {
            NoteUnplacedChanges(1);
        } else {
            NoteRowsChanged(statement.writtenTable, 1);
        }
    }
    held_.push_back(std::move(statement));
}

Handle OdbcDatabase::SendHeld(std::optional<HeldStatement> answering)
{
    // The queue is emptied before anything can fail, so a failed statement is not sent again. At
    // least one statement is needed, as the name and the lowest depth come from the batch.
    std::vector<HeldStatement> batch = std::exchange(held_, {});
    if (answering) batch.push_back(std::move(*answering));
    const HeldStatement& named = NamedByFailure(batch);
    // The server does not say which one failed: a failure spoils the transaction from the
    // outermost part among them, whatever was lost with it.
    const int outermost =
        std::min_element(batch.begin(), batch.end(), [](const HeldStatement& a, const HeldStatement& b) { return a.depth < b.depth; })
            ->depth;
    const auto spoil = [&] {
        // The mark only moves outwards: a batch with depths 0, 1 and 1 sets it to 0, even where it
        // stood at 2.
        if (InTransaction() && (!spoiltFrom_ || *spoiltFrom_ > outermost)) spoiltFrom_ = outermost;
    };
    OdbcBatch sent(batch);
    Handle handle = nullptr;
    if (!Succeeded(api_.AllocHandle(HandleStmt, dbc_, &handle))) {
        spoil();
        Fail(named.what, HandleDbc, dbc_);
    }
    OdbcParameters parameters;
    bool done = Succeeded(api_.Prepare(handle, reinterpret_cast<Char*>(sent.text.data()), static_cast<Integer>(sent.text.size()))) &&
                parameters.Bind(api_, handle, sent.values);
    if (done) {
        NoteExecution();
        const Return executed = api_.Execute(handle);
        // NoData is how ODBC 3 reports an update or delete that touched no row.
        done = Succeeded(executed) || executed == NoData;
    }
    if (!done) {
        spoil();
        try {
            // Fail reads the diagnostic from this handle and throws, so the handle is freed only
            // afterwards.
            Fail(named.what, HandleStmt, handle);
        } catch (...) {
            api_.FreeHandle(HandleStmt, handle);
            throw;
        }
    }
    // Moving the statement out leaves the optional filled, so it still tells whether the last one
    // is the answer.
    const std::size_t heldCount = batch.size() - (answering ? 1 : 0);
    for (std::size_t i = 0; i < heldCount; ++i) {
        if (batch[i].writes) {
            Len rows = 0;
            api_.RowCount(handle, &rows);
            NoteWrite(batch[i].writtenTable, rows, batch[i].depth);
        }
        // Steps past this result, so that the handle ends on the answer's result, with which it
        // passes to the caller.
        api_.MoreResults(handle);
    }
    if (answering) return handle;
    api_.FreeHandle(HandleStmt, handle);
    return nullptr;
}

bool OdbcDatabase::ForgetHeldFrom(int depth)
{
    // Held statements come in the order of their parts: those of a part follow its savepoint.
    const auto first = std::find_if(held_.begin(), held_.end(), [&](const HeldStatement& s) { return s.depth >= depth; });
    bool unsent = false;
    for (auto statement = first; statement != held_.end(); ++statement) {
        // Only the savepoint of this very depth counts; a deeper one says nothing about whether
        // the server has this part.
        if (statement->opensPart && statement->depth == depth) unsent = true;
        // TakeLock skips keys found in lockedScopes_, so a lock that was not sent has to leave the
        // set to be taken again.
        if (statement->lockKey) lockedScopes_.erase(*statement->lockKey);
    }
    held_.erase(first, held_.end());
    return unsent;
}

}  // namespace scholing
