// Random use of the whole window against a small model of the lines, the answers and the
// totals: new lines typed with good and bad characters, from cell to cell by Tab or by Enter,
// deletes with both answers, the waste bin on the expense page and on the answers page, moves,
// Escape, page changes by tab and by key, clicks on the grid, the memo, the tool bar and the
// menu, the partner's share and the double-threshold answer typed on the second page, and a
// close by one of its paths. After every step the stored lines and the answers are the
// model's; after every page change the category totals are its sums, and the overview its
// computation; after the close the host's shares and threshold are its computation, and
// another household's rows are unchanged byte for byte. A sequence that diverges is shrunk and
// printed as the playback script it played.
//
// Every sequence is one call of a library that lives for the whole test, as the host's process
// keeps it, on a fresh copy of one household file kept on a memory file system where there is
// one: what reaches the platter is the kill test's business.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Hoofd/HoofdFixture.h"
#include "RawConnection.h"
#include "TestFiles.h"
#include "base/Windows1252.h"
#include "forms/Playback.h"
#include "reliability/Figures.h"

namespace scholing {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t LargestAmount = 999999999;
constexpr std::int64_t CountsPerEuro = 10000;
constexpr char ShareTooLarge[] = "Percentage kan niet groter dan 100 % zijn ";

struct ModelLine {
    int nr = 0;
    std::string cat;           // empty: null
    std::string omschrijving;  // empty: null
    std::optional<std::int64_t> bedrag;
};

// The general answers of the taxpayer as the window holds them.
struct ModelAnswers {
    bool row = true;                   // the table holds a row for them, or will when posted
    std::optional<std::int64_t> share;  // AANDEELPARTNER in 1/10,000
    std::string yesNo;                  // DUBBELE_DREMPEL; empty: null
};

enum class StepKind { NewLine, Delete, WasteBin, Move, Escape, PageTrip, Click, Share, YesNo, AnswersBin };

// A typed partner's share and what the field makes of it.
struct ShareCase {
    const char* typed;  // empty: Backspace
    enum Outcome { Value, TooLarge, NoNumber } outcome;
    std::optional<std::int64_t> share;
};

const ShareCase ShareCases[] = {
    {"0", ShareCase::Value, 0},
    {"40", ShareCase::Value, 40 * CountsPerEuro},
    {"100", ShareCase::Value, 100 * CountsPerEuro},
    {"33", ShareCase::Value, 33 * CountsPerEuro},
    {"7,5", ShareCase::Value, 75000},
    {"-5", ShareCase::Value, -5 * CountsPerEuro},
    {"5%0", ShareCase::Value, 50 * CountsPerEuro},
    {"x4", ShareCase::Value, 4 * CountsPerEuro},
    {"", ShareCase::Value, std::nullopt},
    {"101", ShareCase::TooLarge, std::nullopt},
    {"100,5", ShareCase::TooLarge, std::nullopt},
    {"1,2,3", ShareCase::NoNumber, std::nullopt},
};

// A typed double-threshold answer: the first J or N, upper-cased, replaces the answer.
const char* const YesNoCases[] = {"j", "n", "J", "N", "y", "1", "jn", ""};

struct Step {
    StepKind kind = StepKind::NewLine;
    std::string cat, omschrijving, bedrag;  // NewLine: as typed
    std::string next = "Tab";                // NewLine: the key that moves on to the next cell
    bool ok = true;                         // Delete: the answer
    std::string key;                        // Move: the key; PageTrip, Click: the script line
    int answer = 0;                         // Share, YesNo: the case
};

enum class ClosePath { F12, Afsluiten, CloseBox, AltF4, EndOfScript };

struct Sequence {
    std::vector<Step> steps;
    ClosePath close = ClosePath::F12;
};

std::string KeptAmount(const std::string& typed);
std::optional<std::int64_t> AmountOf(const std::string& kept);

// An amount the field refuses leaves the line pending: Escape twice gives it up.
bool RefusedAmount(const std::string& typed)
{
    const std::string kept = KeptAmount(typed);
    return !kept.empty() && !AmountOf(kept);
}

std::string Typed(const std::string& text)
{
    return text.empty() ? std::string() : "type " + text + "\n";
}

// The other answer's edit is clicked first, so that the click into the answer's own edit
// enters it and selects its text; a click on the other again leaves it.
std::string TypedAnswer(const char* edit, const char* other, const std::string& typed)
{
    return std::string("click TabSheet_Aandeel\nclick ") + other + "\nclick " + edit + "\n" +
           (typed.empty() ? "key Backspace\n" : Typed(typed)) + "click " + other + "\n";
}

std::string ScriptOf(const Step& step)
{
    switch (step.kind) {
    case StepKind::NewLine:
        return "key Insert\n" + Typed(step.cat) + "key " + step.next + "\n" + Typed(step.omschrijving) + "key " +
               step.next + "\n" + Typed(step.bedrag) + "click TabSheet_Aandeel\nclick TabSheet_Scholing\n" +
               (RefusedAmount(step.bedrag) ? "key Escape\nkey Escape\n" : "");
    case StepKind::Delete: return std::string("answer ") + (step.ok ? "OK" : "Cancel") + "\nkey Delete\n";
    case StepKind::WasteBin: return "click SpeedButton2\n";
    case StepKind::Move: return "key " + step.key + "\n";
    case StepKind::Escape: return "key Escape\n";
    case StepKind::PageTrip: return step.key + "\n";  // the way back follows the check of the page
    case StepKind::Click: return step.key + "\n";
    case StepKind::Share: {
        const ShareCase& c = ShareCases[step.answer];
        // A refused share keeps the focus with its text selected: Backspace empties it.
        return TypedAnswer("DBEdit4", "DBEditDubbeleDrempel", c.typed) +
               (c.outcome == ShareCase::Value ? "" : "key Backspace\nclick DBEditDubbeleDrempel\n") +
               "click TabSheet_Scholing\n";
    }
    case StepKind::YesNo:
        return TypedAnswer("DBEditDubbeleDrempel", "DBEdit4", YesNoCases[step.answer]) + "click TabSheet_Scholing\n";
    case StepKind::AnswersBin: return "click TabSheet_Aandeel\nclick SpeedButton2\nclick TabSheet_Scholing\n";
    }
    return {};
}

std::string CloseScript(ClosePath close)
{
    switch (close) {
    case ClosePath::F12: return "key F12\n";
    case ClosePath::Afsluiten: return "click Afsluiten1\n";
    case ClosePath::CloseBox: return "close\n";
    case ClosePath::AltF4: return "key Alt+F4\n";
    case ClosePath::EndOfScript: return {};
    }
    return {};
}

// What the window makes of typed text, by its rules: the category filter and a field of one
// character; Windows-1252 only, a capital first, at most 70 characters; the amount filter,
// then the money field's characters.
std::string ExpectedCat(const std::string& typed)
{
    for (char c : typed)
        if (std::string("124567").find(c) != std::string::npos) return std::string(1, c);
    return {};
}

std::string ExpectedOmschrijving(const std::string& typed)
{
    std::string kept;
    std::size_t count = 0;
    for (char32_t c : Utf8ToCodePoints(typed)) {
        unsigned char b = CodePointToWindows1252(c);
        if (b == 0 || count == 70) continue;
        if (count == 0) b = Windows1252ToUpper(b);
        kept += CodePointToUtf8(Windows1252ToCodePoint(b));
        ++count;
    }
    return kept;
}

std::string KeptAmount(const std::string& typed)
{
    std::string kept;
    for (char c : typed)
        if (c == '-' || (c >= '0' && c <= '9')) kept += c;
    return kept;
}

// The amount the kept text stands for; nothing when it is no amount or too large.
std::optional<std::int64_t> AmountOf(const std::string& kept)
{
    std::size_t i = kept.size() > 0 && kept[0] == '-' ? 1 : 0;
    if (i == kept.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; i < kept.size(); ++i) {
        if (kept[i] < '0' || kept[i] > '9') return std::nullopt;
        value = value * 10 + (kept[i] - '0');
        if (value > LargestAmount) return std::nullopt;
    }
    return kept[0] == '-' ? -value : value;
}

// The nearest integer to numerator / denominator (above 0), halves to even.
std::int64_t RoundHalfEven(std::int64_t numerator, std::int64_t denominator)
{
    std::int64_t quotient = numerator / denominator;
    std::int64_t rest = numerator % denominator;
    if (rest < 0) {
        --quotient;
        rest += denominator;
    }
    if (2 * rest > denominator || (2 * rest == denominator && quotient % 2 != 0)) ++quotient;
    return quotient;
}

std::int64_t WholeEurosAwayFromZero(std::int64_t count)
{
    if (count % CountsPerEuro == 0) return count / CountsPerEuro;
    return count / CountsPerEuro + (count > 0 ? 1 : -1);
}

// The deduction by the tax rules, in 1/10,000 euro: the threshold and maximum the answer
// names, the floor at 0, and each share rounded by itself.
struct Deduction {
    std::optional<std::int64_t> threshold;
    std::int64_t total = 0;
    std::int64_t taxpayer = 0;
    std::int64_t partner = 0;
};

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    Sequence Make(int steps)
    {
        Sequence sequence;
        for (int i = 0; i < steps; ++i) sequence.steps.push_back(MakeStep());
        sequence.close = static_cast<ClosePath>(Pick(5));
        return sequence;
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    std::string From(const std::vector<std::string>& pool, int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i) text += pool[Pick(static_cast<int>(pool.size()))];
        return text;
    }

    Step MakeStep()
    {
        // Weights of the kinds, in the order of StepKind.
        static const int weights[] = {18, 6, 2, 5, 2, 6, 4, 3, 2, 1};
        int roll = Pick(49);
        int kind = 0;
        while (roll >= weights[kind]) roll -= weights[kind++];
        Step step;
        step.kind = static_cast<StepKind>(kind);
        switch (step.kind) {
        case StepKind::NewLine:
            step.cat = From({"1", "2", "4", "5", "6", "7", "3", "8", "x", "-"}, Pick(3));
            step.omschrijving = From({"a", "b", "Z", " ", "'", "\"", ";", "--", "%", "\xE2\x82\xAC", "\xC3\xA9",
                                      "\xC5\x82", "DROP TABLE x", "1", "\\"},
                                     Pick(4) == 0 ? 60 + Pick(20) : Pick(12));
            // A blank typed first on the grid, its cell editor closed, opens no editor; that
            // case is left to the grid's own tests.
            if (ExpectedOmschrijving(step.omschrijving).rfind(' ', 0) == 0) step.omschrijving.insert(0, "a");
            step.bedrag = MakeAmount();
            step.next = Pick(2) == 0 ? "Tab" : "Enter";
            break;
        case StepKind::Delete: step.ok = Pick(2) == 0; break;
        case StepKind::Move: step.key = Pick(2) == 0 ? "Up" : "Down"; break;
        case StepKind::PageTrip:
            step.key = From({"click TabSheet_Aandeel", "click TabSheet_Overzicht", "key PageDown", "key PageUp"}, 1);
            break;
        case StepKind::Click:
            step.key = From({"click DBGrid_Scholing", "click Memo_Scholing", "click SpeedButton1",
                             "click SpeedButton3", "click Help1", "click Frm_Hoofd"},
                            1);
            break;
        case StepKind::Share: step.answer = Pick(static_cast<int>(std::size(ShareCases))); break;
        case StepKind::YesNo: step.answer = Pick(static_cast<int>(std::size(YesNoCases))); break;
        default: break;
        }
        return step;
    }

    std::string MakeAmount()
    {
        std::string digits = From({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, 1 + Pick(Pick(6) == 0 ? 15 : 6));
        switch (Pick(8)) {
        case 0: return "";
        case 1: return "-" + digits;
        case 2: return digits + "-";
        case 3: return From({"a", ",", ".", " ", "%", "'", "E"}, 1) + digits;
        case 4: return digits.substr(0, 1) + From({"x", ",", "%"}, 1) + digits.substr(1);
        default: return digits;
        }
    }

    std::mt19937 random_;
};

std::string FirstText(const RawConnection& db, const std::string& sql)
{
    const std::vector<std::string> column = db.Column(sql);
    return column.empty() ? "NULL" : column.front();
}

// Every row of household 2 in every table, each column quoted, in row order.
std::string OtherHousehold(const RawConnection& db)
{
    std::string all;
    for (const char* table : {"Pga_Scholings.db", "Pga_ScholingsAlg.db", "Belplichtige.db", "Tot_Pga.db",
                              "B_Totalen.DB", "P_Totalen.DB"}) {
        const std::string columns = FirstText(
            db,
            std::string("SELECT group_concat('quote(\"' || name || '\")', ' || '','' || ') FROM pragma_table_info('") +
                table + "')");
        all += table + std::string(": ") +
               FirstText(db, "SELECT group_concat(" + columns + ", ';') FROM (SELECT * FROM \"" + table +
                                 "\" WHERE ID = 2 ORDER BY rowid)") +
               "\n";
    }
    return all;
}

// An amount as the checks print it from the file: euros with four decimals.
std::string Printed(std::int64_t count)
{
    char text[40];
    const std::int64_t magnitude = count < 0 ? -count : count;
    std::snprintf(text, sizeof text, "%s%lld.%04lld", count < 0 ? "-" : "",
                  static_cast<long long>(magnitude / CountsPerEuro), static_cast<long long>(magnitude % CountsPerEuro));
    return text;
}

std::string Printed(const std::optional<std::int64_t>& count)
{
    return count ? Printed(*count) : "NULL";
}

// "X" printed as SQL prints an amount column with four decimals, or NULL.
std::string AmountColumn(const std::string& column)
{
    return "iif(" + column + " IS NULL, 'NULL', printf('%.4f', " + column + "))";
}

// The library, with its household file as every call starts from it.
class Library : public HoofdSession {
public:
    Library() : HoofdSession(MemoryDirectory())
    {
        household.AddTaxpayer(1, "J");
        household.AddTotals(1);
        household.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) "
                       "VALUES (1, 40, '1', 'N')");
        household.Exec("INSERT INTO \"B_Totalen.DB\" (ID) VALUES (1)");
        household.Exec("INSERT INTO \"P_Totalen.DB\" (ID) VALUES (1)");
        // Another household, whose rows nothing may touch.
        household.AddTaxpayer(2, "N");
        household.AddTotals(2);
        household.AddLine(2, "1", 1234.5, "1");
        household.AddLine(2, "6", -20, "2");
        household.Exec("UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT1 = 1234.5, DR_SCHOLING = 500 WHERE ID = 2");
        household.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) "
                       "VALUES (2, 0, '1', 'J')");
        household.Exec("INSERT INTO \"B_Totalen.DB\" (ID, PGA_SCHOLING) VALUES (2, 734)");
        file = (fs::path(household.Directory()) / "database.sqlite3").string();
        pristine = ReadFile(file);
        otherHousehold = OtherHousehold(RawConnection(file));
    }

    // The household file as the fixture left it, for the next call.
    void Restore() const
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << pristine;
    }

    std::string file;
    std::string pristine;        // the file's bytes
    std::string otherHousehold;  // household 2's rows in it
};

// One sequence as one call of the library, against the model.
class Call {
public:
    explicit Call(Library& library) : library_(library), db_((library.Restore(), library.file)) {}

    // The first divergence from the model, or nothing.
    std::optional<std::string> Perform(const Sequence& sequence)
    {
        library_.Open();
        if (auto d = CheckBoxes({})) return "on opening: " + *d;
        for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
            if (auto d = PerformStep(sequence.steps[i])) return "step " + std::to_string(i + 1) + ": " + *d;
        }
        auto d = Close(sequence.close);
        library_.window.reset();
        if (d) return *d;
        if (HotJournalBeside(library_.file)) return "a hot journal was left beside the file";
        if (OtherHousehold(db_) != library_.otherHousehold) return "another household's rows changed";
        return std::nullopt;
    }

    // Every line played, as a script that plays the same call.
    const std::string& Script() const { return played_; }

private:
    std::optional<std::string> PerformStep(const Step& step)
    {
        Table& lines = library_.dataModule.Tbl_Pga_Scholing;
        std::vector<std::string> expectedBoxes;
        bool pageChange = false;
        switch (step.kind) {
        case StepKind::NewLine: {
            ModelLine line;
            line.cat = ExpectedCat(step.cat);
            line.omschrijving = ExpectedOmschrijving(step.omschrijving);
            const std::string kept = KeptAmount(step.bedrag);
            line.bedrag = AmountOf(kept);
            const bool badAmount = RefusedAmount(step.bedrag);
            // Insert does nothing while a line is pending (an empty one that Down appended,
            // its cell maybe moved by a click): the user gives that line up first.
            if (lines.State() == DataSetState::Insert) {
                if (auto d = Played("key Escape\n")) return *d;
            }
            if (auto d = Played(ScriptOf(step))) return *d;
            if (badAmount) {
                const auto boxes = library_.MessageTexts();
                if (boxes.empty()) return "no message for the amount " + step.bedrag;
                if (boxes.front().find("'" + kept + "'") == std::string::npos)
                    return "the amount's message was " + boxes.front();
                library_.backend.ClearMessageBoxes();
            } else if (!line.cat.empty() || !line.omschrijving.empty() || line.bedrag) {
                line.nr = std::stoi(FirstText(db_, "SELECT MAX(NR) FROM \"Pga_Scholings.db\""));
                model_.push_back(line);
            }
            // A refused amount refuses the page change too: the totals wait for the next one.
            pageChange = !badAmount;
            break;
        }
        case StepKind::Delete:
        case StepKind::WasteBin: {
            const bool onARow = lines.State() == DataSetState::Browse && !lines.IsEmpty();
            const int nr = onARow ? lines.FieldByName("NR").AsInteger() : 0;
            if (step.kind == StepKind::Delete) expectedBoxes.push_back("Regel verwijderen ?");
            if (auto d = Played(ScriptOf(step))) return *d;
            if (onARow && (step.kind == StepKind::WasteBin || step.ok)) {
                model_.erase(
                    std::remove_if(model_.begin(), model_.end(), [&](const ModelLine& l) { return l.nr == nr; }),
                    model_.end());
            }
            break;
        }
        case StepKind::Move:
        case StepKind::Escape:
            if (auto d = Played(ScriptOf(step))) return *d;
            break;
        case StepKind::Click:
            if (auto d = Played(ScriptOf(step))) return *d;
            // A second click on the current cell opens its editor, which would take the keys
            // of the steps after it: the user closes it unchanged.
            if (library_.window->DBGrid_Scholing.EditorMode()) {
                if (auto d = Played("key Escape\n")) return *d;
            }
            break;
        case StepKind::PageTrip: {
            const bool toOverview = step.key == "click TabSheet_Overzicht" || step.key == "key PageUp";
            if (toOverview && answers_.yesNo.empty()) expectedBoxes.push_back(DoubleThresholdWarning);
            if (auto d = Played(ScriptOf(step))) return *d;
            if (toOverview && !answers_.yesNo.empty()) {
                if (auto d = CheckOverview()) return *d;
            }
            if (auto d = Played("click TabSheet_Scholing\n")) return *d;
            pageChange = true;
            break;
        }
        case StepKind::Share: {
            const ShareCase& c = ShareCases[step.answer];
            if (c.outcome == ShareCase::TooLarge) expectedBoxes.push_back(ShareTooLarge);
            if (auto d = Played(ScriptOf(step))) return *d;
            if (c.outcome == ShareCase::NoNumber) {
                const auto boxes = library_.MessageTexts();
                const bool named = boxes.size() == 1 &&
                                   boxes.front().find(std::string("'") + c.typed + "'") != std::string::npos &&
                                   boxes.front().find("AANDEELPARTNER") != std::string::npos;
                if (!named) return std::string("no one message naming '") + c.typed + "' and AANDEELPARTNER";
                library_.backend.ClearMessageBoxes();
            }
            // Backspace in an empty edit starts no row.
            if (*c.typed) answers_.row = true;
            answers_.share = c.share;
            break;
        }
        case StepKind::YesNo: {
            if (auto d = Played(ScriptOf(step))) return *d;
            const std::string typed = YesNoCases[step.answer];
            if (typed.empty()) answers_.yesNo.clear();
            for (char c : typed) {
                const char upper = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
                if (upper != 'J' && upper != 'N') continue;
                answers_.row = true;
                answers_.yesNo = std::string(1, upper);
                break;
            }
            break;
        }
        case StepKind::AnswersBin:
            if (auto d = Played(ScriptOf(step))) return *d;
            answers_ = {false, std::nullopt, ""};
            break;
        }
        if (auto d = CheckBoxes(expectedBoxes)) return *d;
        if (auto d = CheckLines()) return *d;
        if (pageChange) {
            if (auto d = CheckTotals()) return *d;
        }
        return CheckAnswers();
    }

    // Closes by the path, answering the double threshold first when the close asks for it
    // (the script's end cannot: it leaves without writing back).
    std::optional<std::string> Close(ClosePath path)
    {
        const bool refused = answers_.yesNo.empty();
        if (refused && path != ClosePath::EndOfScript) {
            if (auto d = Played(CloseScript(path))) return "the close failed: " + *d;
            if (auto d = CheckBoxes({DoubleThresholdWarning})) return "closing without an answer: " + *d;
            if (!library_.window->IsShown()) return "the close without an answer was not refused";
            if (auto d = Played("type n\n")) return "answering on closing: " + *d;
            answers_.row = true;
            answers_.yesNo = "N";
        }
        try {
            if (path == ClosePath::EndOfScript) {
                library_.application.SetPlayback(std::make_unique<Playback>());
                library_.window->ShowModal();
            } else {
                Played(CloseScript(path));
            }
        } catch (const std::exception& error) {
            return std::string("the close failed: ") + error.what();
        }
        if (library_.window->IsShown()) return "the close was refused";
        // The script's own boxes are answered by the script, never shown.
        if (auto d = CheckBoxes({})) return "on closing: " + *d;
        if (auto d = CheckLines()) return "after the close: " + *d;
        if (refused && path == ClosePath::EndOfScript) {
            const std::string written =
                FirstText(db_, "SELECT (SELECT quote(PGA_SCHOLING) FROM \"B_Totalen.DB\" WHERE ID = 1) || '|' || "
                               "(SELECT quote(PGA_SCHOLING) FROM \"P_Totalen.DB\" WHERE ID = 1) || '|' || "
                               "(SELECT quote(DR_SCHOLING) FROM \"Tot_Pga.db\" WHERE ID = 1)");
            if (written != "NULL|NULL|NULL") return "the script's end refused to close, yet wrote back " + written;
            return std::nullopt;
        }
        if (auto d = CheckTotals()) return "after the close: " + *d;
        if (auto d = CheckAnswers()) return "after the close: " + *d;
        return CheckWrittenBack();
    }

    // Answers go to the backend's queue, as the boxes are the backend's here.
    void PlayScript(const std::string& script)
    {
        played_ += script;
        Playback playback = Playback::FromText(script);
        for (const PlaybackStep& next : playback.Steps()) {
            if (next.kind == PlaybackStep::Kind::Answer) library_.backend.QueueAnswer(next.answer);
            playback.Step(*library_.window);
        }
    }

    std::optional<std::string> Played(const std::string& script)
    {
        try {
            PlayScript(script);
        } catch (const std::exception& error) {
            return std::string("the script failed: ") + error.what();
        }
        return std::nullopt;
    }

    std::optional<std::string> CheckBoxes(const std::vector<std::string>& expected)
    {
        const std::vector<std::string> texts = library_.MessageTexts();
        library_.backend.ClearMessageBoxes();
        if (texts == expected) return std::nullopt;
        std::string all;
        for (const auto& t : texts) all += " [" + t + "]";
        std::string wanted;
        for (const auto& t : expected) wanted += " [" + t + "]";
        return "message boxes:" + (all.empty() ? std::string(" none") : all) +
               ", the model's:" + (wanted.empty() ? std::string(" none") : wanted);
    }

    std::optional<std::string> CheckLines()
    {
        std::string expected;
        for (const ModelLine& l : model_) {
            expected += std::to_string(l.nr) + "|" + (l.cat.empty() ? "NULL" : "'" + l.cat + "'") + "|" +
                        (l.omschrijving.empty() ? "NULL" : Quoted(l.omschrijving)) + "|" +
                        (l.bedrag ? Printed(*l.bedrag * CountsPerEuro) : "NULL") + "|'1'\n";
        }
        // The data version changes with every commit of another connection: while it stays,
        // the lines are those read last.
        if (const std::string version = FirstText(db_, "PRAGMA data_version"); version != linesVersion_) {
            storedLines_ = FirstText(
                db_, "SELECT ifnull(group_concat(NR || '|' || quote(CAT) || '|' || quote(OMSCHRIJVING) || '|' || " +
                         AmountColumn("BEDRAG") +
                         " || '|' || quote(AANGEVER), char(10)) || char(10), '') FROM (SELECT * FROM "
                         "\"Pga_Scholings.db\" WHERE ID = 1 ORDER BY NR)");
            linesVersion_ = version;
        }
        if (storedLines_ == expected) return std::nullopt;
        return "stored lines\n" + storedLines_ + "model\n" + expected;
    }
    static std::string Quoted(const std::string& text)
    {
        std::string quoted = "'";
        for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        return quoted + "'";
    }

    // The category's sum; nothing when none of its lines carries an amount, as SQL's SUM.
    std::optional<std::int64_t> Sum(const char* cat) const
    {
        std::optional<std::int64_t> sum;
        for (const ModelLine& l : model_)
            if (l.cat == cat && l.bedrag) sum = sum.value_or(0) + *l.bedrag;
        return sum;
    }
    std::int64_t Euros(const char* cat) const { return Sum(cat).value_or(0); }

    std::optional<std::string> CheckTotals()
    {
        std::string expected;
        for (const char* cat : {"1", "2", "5", "4", "6", "7"}) {
            const auto sum = Sum(cat);
            expected += (expected.empty() ? "" : "|") + (sum ? Printed(*sum * CountsPerEuro) : std::string("NULL"));
        }
        std::string columns;
        for (const char* field :
             {"SCHOOL_CAT1", "SCHOOL_CAT2", "SCHOOL_CAT3", "SCHOOL_CAT4", "SCHOOL_CAT6", "SCHOOL_CAT7"})
            columns += (columns.empty() ? "" : " || '|' || ") + AmountColumn(field);
        const std::string stored = FirstText(db_, "SELECT " + columns + " FROM \"Tot_Pga.db\" WHERE ID = 1");
        if (stored == expected) return std::nullopt;
        return "category totals (1, 2, 5, 4, 6, 7) " + stored + ", the model's " + expected;
    }

    Deduction Computed() const
    {
        Deduction d;
        const bool doubled = answers_.yesNo == "J";
        if (doubled || answers_.yesNo == "N") d.threshold = (doubled ? 1000 : 500) * CountsPerEuro;
        const std::int64_t standard = Euros("2") + Euros("5");
        std::int64_t total = Euros("1") + standard + Euros("4") - Euros("6") - Euros("7");
        total = std::max<std::int64_t>(total * CountsPerEuro - d.threshold.value_or(0), 0);
        if (d.threshold) total = std::min(total, (standard + (doubled ? 30000 : 15000)) * CountsPerEuro);
        d.total = std::max<std::int64_t>(total, 0);
        const std::int64_t share = answers_.share.value_or(0);
        d.taxpayer = RoundHalfEven(d.total / CountsPerEuro * (100 * CountsPerEuro - share), 100);
        d.partner = RoundHalfEven(d.total / CountsPerEuro * share, 100);
        return d;
    }

    // The overview's computation, from the totals and the answers the window holds.
    std::optional<std::string> CheckOverview()
    {
        Table& totals = library_.dataModule.Tbl_Totalen;
        const Deduction d = Computed();
        std::string shown;
        for (const char* name : {"CALC_STUDIEDREMPEL", "CALC_TOTAAL", "CALC_DEELBELPL", "CALC_DEELPARTNER"}) {
            const Field& field = totals.FieldByName(name);
            shown += (shown.empty() ? "" : "|") +
                     (field.IsNull() ? std::string("NULL") : Printed(field.AsCurrency().Count()));
        }
        const std::string expected =
            Printed(d.threshold) + "|" + Printed(d.total) + "|" + Printed(d.taxpayer) + "|" + Printed(d.partner);
        if (shown == expected) return std::nullopt;
        return "the overview (threshold, total, shares) " + shown + ", the model's " + expected;
    }

    // The answers in the window's row, and on file once nothing of them is pending.
    std::optional<std::string> CheckAnswers()
    {
        const std::string expected =
            Printed(answers_.share) + "|" + (answers_.yesNo.empty() ? "NULL" : "'" + answers_.yesNo + "'");
        Table& set = library_.dataModule.Tbl_Pga_ScholingAlg;
        if (set.Active()) {
            const Field& share = set.FieldByName("AANDEELPARTNER");
            const Field& yesNo = set.FieldByName("DUBBELE_DREMPEL");
            const std::string held = (share.IsNull() ? std::string("NULL") : Printed(share.AsCurrency().Count())) +
                                     "|" + (yesNo.IsNull() ? std::string("NULL") : "'" + yesNo.AsString() + "'");
            if (held != expected) return "the window holds the answers " + held + ", the model " + expected;
            if (set.State() != DataSetState::Browse) return std::nullopt;
        }
        const std::string stored =
            FirstText(db_, "SELECT group_concat(" + AmountColumn("AANDEELPARTNER") +
                               " || '|' || quote(DUBBELE_DREMPEL) || '|' || quote(AANGEVER), ';') FROM "
                               "\"Pga_ScholingsAlg.db\" WHERE ID = 1");
        const std::string wanted = answers_.row ? expected + "|'1'" : "NULL";
        if (stored == wanted) return std::nullopt;
        return "stored answers " + stored + ", the model's " + wanted;
    }

    std::optional<std::string> CheckWrittenBack()
    {
        const Deduction d = Computed();
        const std::string expected = std::to_string(WholeEurosAwayFromZero(d.taxpayer)) + ".0000|" +
                                     std::to_string(WholeEurosAwayFromZero(d.partner)) + ".0000|" +
                                     Printed(d.threshold.value_or(0));
        const std::string written =
            FirstText(db_, "SELECT (SELECT " + AmountColumn("PGA_SCHOLING") + " FROM \"B_Totalen.DB\" WHERE ID = 1) || "
                           "'|' || (SELECT " + AmountColumn("PGA_SCHOLING") + " FROM \"P_Totalen.DB\" WHERE ID = 1) || "
                           "'|' || (SELECT " + AmountColumn("DR_SCHOLING") + " FROM \"Tot_Pga.db\" WHERE ID = 1)");
        if (written == expected) return std::nullopt;
        return "written back (shares, threshold) " + written + ", the model's " + expected;
    }

    Library& library_;
    RawConnection db_;  // the household file, beside the store's connection
    std::string linesVersion_;  // the data version when storedLines_ was read
    std::string storedLines_;
    std::vector<ModelLine> model_;
    ModelAnswers answers_{true, 40 * CountsPerEuro, "N"};
    std::string played_;
};

struct Outcome {
    std::optional<std::string> divergence;
    std::string script;  // as played
};

Outcome RunCall(Library& library, const Sequence& sequence)
{
    Call call(library);
    auto divergence = call.Perform(sequence);
    // A call that stopped half-way leaves the tables to the next.
    library.window.reset();
    library.dataModule.CloseTables();
    library.backend.ClearMessageBoxes();
    return {divergence, call.Script()};
}

// Drops steps, one at a time, as long as the sequence still diverges.
Sequence Shrunk(Library& library, Sequence sequence)
{
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
            Sequence shorter = sequence;
            shorter.steps.erase(shorter.steps.begin() + static_cast<std::ptrdiff_t>(i));
            if (RunCall(library, shorter).divergence) {
                sequence = shorter;
                dropped = true;
                break;
            }
        }
    }
    return sequence;
}

// About 90 ms a sequence natively in a Debug build, some three times that under the
// sanitizers and under Wine. SCHOLING_RANDOM_SEQUENCES asks for more or fewer.
#if defined(_WIN32) || defined(__SANITIZE_ADDRESS__)
constexpr long DefaultSequences = 80;
#else
constexpr long DefaultSequences = 2000;
#endif

TEST(RandomUseTest, NoSequenceOfStepsLosesOrCorruptsALineAnAnswerOrATotal)
{
    const long sequences = CountFromEnvironment("SCHOLING_RANDOM_SEQUENCES", DefaultSequences);
    const long steps = CountFromEnvironment("SCHOLING_RANDOM_STEPS", 50);
    Library library;
    long held = 0;
    for (long n = 0; n < sequences; ++n) {
        const Sequence sequence = Generator(static_cast<unsigned>(n)).Make(static_cast<int>(steps));
        const Outcome outcome = RunCall(library, sequence);
        if (!outcome.divergence) {
            ++held;
            continue;
        }
        const Sequence shortest = Shrunk(library, sequence);
        const Outcome shrunk = RunCall(library, shortest);
        ADD_FAILURE() << "sequence " << n << " diverges: " << shrunk.divergence.value_or(*outcome.divergence)
                      << "\nshrunk to " << shortest.steps.size() << " steps, as a playback script:\n"
                      << shrunk.script;
        break;
    }
    AddFigure("random sequences of " + std::to_string(steps) + " steps through the window, checked after every step",
              sequences, held);
}

}  // namespace
}  // namespace scholing
