// Typed text into a money field, the way a typed amount reaches BEDRAG: Field::SetText on an
// expense line being inserted, held to the exact value of the text.
//
// Properties: an amount of at most four decimals is stored to the exact count, a longer one
// to the nearest count; an amount is refused exactly when it is no number (with the message
// naming the text and the field) or lies beyond 999,999,999 either way (with the bound),
// always as a DatabaseError that leaves the field as it was; CheckText refuses exactly what
// SetText refuses; the field's text, its edit text and its display text typed back store the
// same amount, the whole-euro ones rounded half away from zero; as an integer it is its whole
// euros, halves to even.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "ExactDecimal.h"
#include "Property.h"
#include "base/Errors.h"
#include "tablestore/AliasRegistry.h"
#include "tablestore/HouseholdSchema.h"
#include "tablestore/Table.h"
#include "tablestore/Session.h"

namespace scholing {

namespace {

constexpr __int128 BoundCount = __int128{999'999'999} * Currency::CountsPerEuro;

std::string directory;
Session session;
std::unique_ptr<Table> lines;

Field& Bedrag()
{
    return lines->FieldByName("BEDRAG");
}

void RemoveDirectory()
{
    lines.reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

// The expense table as the data module declares it, inserting a line that is never posted.
void OpenExpenseLines()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "scholing-fuzz-XXXXXX").string();
    Require(mkdtemp(pattern.data()) != nullptr, "no temporary folder", pattern);
    directory = pattern;
    std::atexit(RemoveDirectory);
    const std::string aliasFile = (std::filesystem::path(directory) / "aliases.ini").string();
    session.SetAliasFile(aliasFile);
    RegisterAlias(aliasFile, "FUZZ", directory);
    CreateHouseholdSchema(directory);

    lines = std::make_unique<Table>("Tbl_Pga_Scholing");
    lines->SetSession(&session);
    lines->SetDatabaseName("FUZZ");
    lines->SetTableName("Pga_Scholings");
    lines->AddField("NR", FieldType::AutoIncrement);
    lines->AddField("ID", FieldType::Integer);
    lines->AddField("CAT", FieldType::Text, 1);
    lines->AddField("OMSCHRIJVING", FieldType::Text, 70);
    Field& bedrag = lines->AddField("BEDRAG", FieldType::Money);
    bedrag.SetDisplayFormat("#,0");
    bedrag.SetEditFormat("#");
    lines->AddField("AANGEVER", FieldType::Text, 1);
    lines->Open();
    lines->Insert();
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Types text; the error it was refused with, or nothing when it was taken.
std::optional<std::string> Typed(const std::string& text)
{
    try {
        Bedrag().SetText(text);
        return std::nullopt;
    } catch (const DatabaseError& error) {
        Require(IsExactly<DatabaseError>(error), "a refusal is not a plain database error", text);
        return std::string(error.what());
    }
}

bool CheckRefuses(const std::string& text)
{
    try {
        Bedrag().CheckText(text);
        return false;
    } catch (const DatabaseError&) {
        return true;
    }
}

// Whole euros, halves away from zero, as the "#" patterns show them.
__int128 WholeEurosAwayFromZero(__int128 count)
{
    const __int128 magnitude = count < 0 ? -count : count;
    const __int128 euros = (magnitude + Currency::CountsPerEuro / 2) / Currency::CountsPerEuro;
    return count < 0 ? -euros : euros;
}

// Whole euros, halves to even, as a money field reads as an integer.
__int128 WholeEurosToEven(__int128 count)
{
    const __int128 magnitude = count < 0 ? -count : count;
    __int128 euros = magnitude / Currency::CountsPerEuro;
    const __int128 rest = magnitude % Currency::CountsPerEuro;
    if (rest > Currency::CountsPerEuro / 2 || (rest == Currency::CountsPerEuro / 2 && euros % 2 != 0)) ++euros;
    return count < 0 ? -euros : euros;
}

// The field's own texts typed back store the amount they show.
void CheckTypedBack(const std::string& text, std::int64_t count)
{
    Require(Bedrag().AsInteger() == WholeEurosToEven(count), "the amount as an integer is not its whole euros, halves to even", text);
    const std::string general = Bedrag().AsString();
    Require(!Typed(general) && Bedrag().AsCurrency().Count() == count, "the field's text typed back stores another amount", text);
    const __int128 whole = WholeEurosAwayFromZero(count) * Currency::CountsPerEuro;
    const std::string edit = Bedrag().EditText();
    std::string display = Bedrag().DisplayText();
    std::erase(display, '.');
    Require(display == (edit.empty() ? "0" : edit), "the display and edit texts show different euros", text);
    Require(!Typed(edit) && Bedrag().AsCurrency().Count() == whole, "the edit text typed back is not the amount in whole euros", text);
    Require(!Typed(general) && Bedrag().AsCurrency().Count() == count, "the field's text no longer stores the amount", text);
}

void CheckTaken(const std::string& text, const std::optional<ExactDecimal>& exact)
{
    Require(exact.has_value(), "a text that is no number is stored", text);
    const auto magnitude = Scaled(*exact, 4);
    Require(magnitude && magnitude->whole <= BoundCount, "an amount beyond the bound is stored", text);
    const std::int64_t count = Bedrag().AsCurrency().Count();
    const __int128 stored = count < 0 ? -__int128{count} : count;
    if (magnitude->fraction.empty()) {
        Require(stored == magnitude->whole, "an amount of four decimals lost a digit", text);
    } else if (!magnitude->NearHalf()) {
        Require(stored == magnitude->Nearest(), "an amount is not stored to the nearest count", text);
    } else {
        Require(stored == magnitude->whole || stored == magnitude->whole + 1, "an amount is stored off its counts", text);
    }
    Require(stored == 0 || (count < 0) == exact->negative, "an amount lost its sign", text);
    CheckTypedBack(text, count);
}

void CheckRefused(const std::string& text, const std::optional<ExactDecimal>& exact, const std::string& message)
{
    const std::string start = message.starts_with("Het bedrag") ? "Het bedrag '" : "'";
    Require(Contains(message, AsWhat(start + text + "'")), "a refusal does not name the text", text);
    // The rest of a message is out of sight behind a NUL.
    if (text.find('\0') != std::string::npos) return;
    Require(Contains(message, "'BEDRAG'"), "a refusal does not name the field", text);
    if (!exact) {
        Require(Contains(message, "geen geldige waarde"), "a text that is no number is refused as another fault", text);
        return;
    }
    // Beyond a double's range either way the reader sees no number, and may say so.
    if (exact->Order() < -300 || exact->Order() > 308) return;
    const auto magnitude = Scaled(*exact, 4);
    const bool beyond = !magnitude || magnitude->whole > BoundCount || (magnitude->whole == BoundCount && !magnitude->fraction.empty());
    Require(beyond, "an amount within the bound is refused", text);
    Require(Contains(message, "te groot") && Contains(message, "999.999.999"), "an amount beyond the bound is refused without it", text);
}

}  // namespace

}  // namespace scholing

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    scholing::OpenExpenseLines();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace scholing;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Typed("12,5");
    const Currency before = Bedrag().AsCurrency();

    const bool checkRefuses = CheckRefuses(text);
    Require(Bedrag().AsCurrency() == before, "CheckText changed the field", text);
    const auto refusal = Typed(text);
    Require(checkRefuses == refusal.has_value(), "CheckText and SetText disagree", text);
    if (text.empty()) {
        Require(!refusal && Bedrag().IsNull(), "empty text does not clear the amount", text);
        return 0;
    }
    const auto exact = ReadExactDecimal(text, ',');
    if (refusal) {
        Require(Bedrag().AsCurrency() == before, "a refused text changed the field", text);
        CheckRefused(text, exact, *refusal);
    } else {
        CheckTaken(text, exact);
    }
    return 0;
}
