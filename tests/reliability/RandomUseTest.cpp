// Random use of the whole window against a small model of the lines and their totals: new
// lines typed with good and bad characters, deletes with both answers, the waste bin, moves,
// Escape, page changes, and a close by one of its paths. After every step the stored lines are
// the model's; after every page change the category totals are its sums; after the close the
// host's shares are its computation, and another household's rows are unchanged byte for byte.
// A sequence that diverges is shrunk and printed as a playback script.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DataModule/HouseholdDatabase.h"
#include "DataModule/TDataModule1.h"
#include "Hoofd/HoofdFixture.h"
#include "base/CallValues.h"
#include "base/Windows1252.h"
#include "environment/EnvironmentDoubles.h"
#include "forms/Application.h"
#include "forms/Playback.h"
#include "platform/headless/HeadlessBackend.h"
#include "reliability/Figures.h"

namespace scholing {
namespace {

constexpr std::int64_t LargestAmount = 999999999;

struct ModelLine {
    int nr = 0;
    std::string cat;           // empty: null
    std::string omschrijving;  // empty: null
    std::optional<std::int64_t> bedrag;
};

enum class StepKind { NewLine, Delete, WasteBin, Move, Escape, PageTrip };

struct Step {
    StepKind kind = StepKind::NewLine;
    std::string cat, omschrijving, bedrag;  // NewLine: as typed
    bool ok = true;                         // Delete: the answer
    std::string key;                        // Move: the key; PageTrip: the page's tab
};

enum class ClosePath { F12, Afsluiten, CloseBox };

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

std::string ScriptOf(const Step& step)
{
    switch (step.kind) {
    case StepKind::NewLine:
        return "key Insert\n" + Typed(step.cat) + "key Tab\n" + Typed(step.omschrijving) + "key Tab\n" +
               Typed(step.bedrag) + "click TabSheet_Aandeel\nclick TabSheet_Scholing\n" +
               (RefusedAmount(step.bedrag) ? "key Escape\nkey Escape\n" : "");
    case StepKind::Delete: return std::string("answer ") + (step.ok ? "OK" : "Cancel") + "\nkey Delete\n";
    case StepKind::WasteBin: return "click SpeedButton2\n";
    case StepKind::Move: return "key " + step.key + "\n";
    case StepKind::Escape: return "key Escape\n";
    case StepKind::PageTrip: return "click " + step.key + "\nclick TabSheet_Scholing\n";
    }
    return {};
}

std::string ScriptOf(const Sequence& sequence)
{
    std::string script;
    for (const Step& step : sequence.steps) script += ScriptOf(step);
    switch (sequence.close) {
    case ClosePath::F12: script += "key F12\n"; break;
    case ClosePath::Afsluiten: script += "click Afsluiten1\n"; break;
    case ClosePath::CloseBox: script += "close\n"; break;
    }
    return script;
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

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    Sequence Make(int steps)
    {
        Sequence sequence;
        for (int i = 0; i < steps; ++i) sequence.steps.push_back(MakeStep());
        sequence.close = static_cast<ClosePath>(Pick(3));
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
        Step step;
        const int roll = Pick(20);
        if (roll < 9) {
            step.kind = StepKind::NewLine;
            step.cat = From({"1", "2", "4", "5", "6", "7", "3", "8", "x", "-"}, Pick(3));
            step.omschrijving = From({"a", "b", "Z", " ", "'", "\"", ";", "--", "%", "\xE2\x82\xAC", "\xC3\xA9",
                                      "\xC5\x82", "DROP TABLE x", "1", "\\"},
                                     Pick(4) == 0 ? 60 + Pick(20) : Pick(12));
            // A blank typed first on the grid, its cell editor closed, opens no editor; that
            // case is left to the grid's own tests.
            if (ExpectedOmschrijving(step.omschrijving).rfind(' ', 0) == 0) step.omschrijving.insert(0, "a");
            step.bedrag = MakeAmount();
        } else if (roll < 12) {
            step.kind = StepKind::Delete;
            step.ok = Pick(2) == 0;
        } else if (roll < 13) {
            step.kind = StepKind::WasteBin;
        } else if (roll < 16) {
            step.kind = StepKind::Move;
            step.key = Pick(2) == 0 ? "Up" : "Down";
        } else if (roll < 17) {
            step.kind = StepKind::Escape;
        } else {
            step.kind = StepKind::PageTrip;
            step.key = Pick(2) == 0 ? "TabSheet_Aandeel" : "TabSheet_Overzicht";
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

// One run of a sequence in a household of its own, with the window on the headless backend.
class Run : public HoofdSession {
public:
    Run()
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
    }
    // The first divergence from the model, or nothing.
    std::optional<std::string> Perform(const Sequence& sequence)
    {
        const std::string otherBefore = OtherHousehold();
        Open();
        if (auto d = CheckBoxes({})) return "on opening: " + *d;

        for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
            if (auto d = PerformStep(sequence.steps[i])) return "step " + std::to_string(i + 1) + ": " + *d;
        }
        try {
            PlayScript(ScriptOf(Sequence{{}, sequence.close}));
        } catch (const std::exception& error) {
            return std::string("the close failed: ") + error.what();
        }
        if (window->IsShown()) return "the close was refused";
        if (auto d = CheckBoxes({})) return "on closing: " + *d;
        if (auto d = CheckLines()) return "after the close: " + *d;
        if (auto d = CheckTotals()) return "after the close: " + *d;
        if (auto d = CheckShares()) return "after the close: " + *d;
        if (OtherHousehold() != otherBefore) return "another household's rows changed";
        return std::nullopt;
    }

private:
    std::optional<std::string> PerformStep(const Step& step)
    {
        Table& lines = dataModule.Tbl_Pga_Scholing;
        std::vector<std::string> expectedBoxes;
        switch (step.kind) {
        case StepKind::NewLine: {
            ModelLine line;
            line.cat = ExpectedCat(step.cat);
            line.omschrijving = ExpectedOmschrijving(step.omschrijving);
            const std::string kept = KeptAmount(step.bedrag);
            line.bedrag = AmountOf(kept);
            const bool badAmount = RefusedAmount(step.bedrag);
            if (auto d = Played(ScriptOf(step))) return *d;
            if (badAmount) {
                if (backend.MessageBoxes().empty()) return "no message for the amount " + step.bedrag;
                const std::string text = backend.MessageBoxes().front().text;
                if (text.find("'" + kept + "'") == std::string::npos) return "the amount's message was " + text;
                backend.ClearMessageBoxes();
            } else if (!line.cat.empty() || !line.omschrijving.empty() || line.bedrag) {
                line.nr = static_cast<int>(*household.Number("SELECT MAX(NR) FROM \"Pga_Scholings.db\""));
                model.push_back(line);
            }
            // A refused amount refuses the page change too: the totals wait for the next one.
            if (!badAmount) {
                if (auto d = CheckTotals()) return *d;
            }
            break;
        }
        case StepKind::Delete:
        case StepKind::WasteBin: {
            const bool onARow = lines.State() == DataSetState::Browse && !lines.IsEmpty();
            const int nr = onARow ? lines.FieldByName("NR").AsInteger() : 0;
            if (step.kind == StepKind::Delete) expectedBoxes.push_back("Regel verwijderen ?");
            if (auto d = Played(ScriptOf(step))) return *d;
            if (onARow && (step.kind == StepKind::WasteBin || step.ok)) {
                model.erase(std::remove_if(model.begin(), model.end(), [&](const ModelLine& l) { return l.nr == nr; }),
                            model.end());
            }
            break;
        }
        case StepKind::Move:
        case StepKind::Escape:
            if (auto d = Played(ScriptOf(step))) return *d;
            break;
        case StepKind::PageTrip:
            if (auto d = Played(ScriptOf(step))) return *d;
            if (auto d = CheckTotals()) return *d;
            break;
        }
        if (auto d = CheckBoxes(expectedBoxes)) return *d;
        return CheckLines();
    }

    // Answers go to the backend's queue, as the boxes are the backend's here.
    void PlayScript(const std::string& script)
    {
        Playback playback = Playback::FromText(script);
        for (const PlaybackStep& next : playback.Steps()) {
            if (next.kind == PlaybackStep::Kind::Answer) backend.QueueAnswer(next.answer);
            playback.Step(*window);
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
        std::vector<std::string> texts;
        for (const auto& box : backend.MessageBoxes()) texts.push_back(box.text);
        backend.ClearMessageBoxes();
        if (texts == expected) return std::nullopt;
        std::string all;
        for (const auto& t : texts) all += " [" + t + "]";
        return "message boxes:" + (all.empty() ? std::string(" none") : all);
    }

    std::optional<std::string> CheckLines()
    {
        std::ostringstream expected;
        for (const ModelLine& l : model) {
            expected << l.nr << "|" << (l.cat.empty() ? "NULL" : "'" + l.cat + "'") << "|"
                     << (l.omschrijving.empty() ? "NULL" : Quoted(l.omschrijving)) << "|"
                     << (l.bedrag ? std::to_string(*l.bedrag) : "NULL") << "|'1'\n";
        }
        const std::string stored = household
                                       .Text("SELECT group_concat(NR || '|' || quote(CAT) || '|' || quote(OMSCHRIJVING) "
                                             "|| '|' || ifnull(CAST(BEDRAG AS INTEGER), 'NULL') || '|' || "
                                             "quote(AANGEVER), char(10)) || char(10) FROM (SELECT * FROM "
                                             "\"Pga_Scholings.db\" WHERE ID = 1 ORDER BY NR)")
                                       .value_or("");
        if (stored == expected.str()) return std::nullopt;
        return "stored lines\n" + stored + "model\n" + expected.str();
    }
    static std::string Quoted(const std::string& text)
    {
        std::string quoted = "'";
        for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        return quoted + "'";
    }

    std::int64_t Sum(const char* cat) const
    {
        std::int64_t sum = 0;
        for (const ModelLine& l : model)
            if (l.cat == cat && l.bedrag) sum += *l.bedrag;
        return sum;
    }
    bool AnyIn(const char* cat) const
    {
        return std::any_of(model.begin(), model.end(), [&](const ModelLine& l) { return l.cat == cat && l.bedrag; });
    }

    std::optional<std::string> CheckTotals()
    {
        const struct {
            const char* field;
            const char* cat;
        } totals[] = {{"SCHOOL_CAT1", "1"}, {"SCHOOL_CAT2", "2"}, {"SCHOOL_CAT3", "5"},
                      {"SCHOOL_CAT4", "4"}, {"SCHOOL_CAT6", "6"}, {"SCHOOL_CAT7", "7"}};
        for (const auto& t : totals) {
            const auto stored = household.Number(std::string("SELECT ") + t.field + " FROM \"Tot_Pga.db\" WHERE ID = 1");
            // A category whose lines carry no amount sums to null, as SQL's SUM does.
            const bool any = AnyIn(t.cat);
            if (stored.has_value() != any || (any && *stored != static_cast<double>(Sum(t.cat)))) {
                return std::string(t.field) + " is " + (stored ? std::to_string(*stored) : "null") + ", the model's " +
                       (any ? std::to_string(Sum(t.cat)) : "null");
            }
        }
        return std::nullopt;
    }

    std::optional<std::string> CheckShares()
    {
        // Single threshold of 500, at most 15,000 above the standard-period expenses, 40 % to
        // the partner, each share rounded away from zero to whole euros.
        const std::int64_t standard = Sum("2") + Sum("5");
        std::int64_t total = Sum("1") + Sum("2") + Sum("5") + Sum("4") - Sum("6") - Sum("7") - 500;
        total = std::max<std::int64_t>(total, 0);
        total = std::min<std::int64_t>(total, standard + 15000);
        total = std::max<std::int64_t>(total, 0);
        const std::int64_t taxpayer = (total * 60 + 99) / 100;
        const std::int64_t partner = (total * 40 + 99) / 100;
        const auto b = household.Number("SELECT PGA_SCHOLING FROM \"B_Totalen.DB\" WHERE ID = 1");
        const auto p = household.Number("SELECT PGA_SCHOLING FROM \"P_Totalen.DB\" WHERE ID = 1");
        if (b != static_cast<double>(taxpayer) || p != static_cast<double>(partner)) {
            return "shares " + (b ? std::to_string(*b) : "null") + " and " + (p ? std::to_string(*p) : "null") +
                   ", the model's " + std::to_string(taxpayer) + " and " + std::to_string(partner);
        }
        return std::nullopt;
    }

    // Every row of household 2 in every table, each column quoted, in row order.
    std::string OtherHousehold() const
    {
        std::string all;
        for (const char* table : {"Pga_Scholings.db", "Pga_ScholingsAlg.db", "Belplichtige.db", "Tot_Pga.db",
                                  "B_Totalen.DB", "P_Totalen.DB"}) {
            const std::string columns =
                household
                    .Text(std::string("SELECT group_concat('quote(\"' || name || '\")', ' || '','' || ') FROM "
                                      "pragma_table_info('") +
                          table + "')")
                    .value_or("");
            all += table + std::string(": ") +
                   household
                       .Text("SELECT group_concat(" + columns + ", ';') FROM (SELECT * FROM \"" + table +
                             "\" WHERE ID = 2 ORDER BY rowid)")
                       .value_or("") +
                   "\n";
        }
        return all;
    }

    std::vector<ModelLine> model;
};

std::optional<std::string> Diverges(const Sequence& sequence)
{
    Run run;
    return run.Perform(sequence);
}

// Drops steps, one at a time, as long as the sequence still diverges.
Sequence Shrunk(Sequence sequence)
{
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
            Sequence shorter = sequence;
            shorter.steps.erase(shorter.steps.begin() + static_cast<std::ptrdiff_t>(i));
            if (Diverges(shorter)) {
                sequence = shorter;
                dropped = true;
                break;
            }
        }
    }
    return sequence;
}

// Every step is a posted line or a page change written to disk in full, about a quarter of a
// second a sequence natively: 200 keep the suite to a minute or two there, 40 under the
// sanitizers and under Wine. SCHOLING_RANDOM_SEQUENCES asks for more, 2,000 for a long run.
#if defined(_WIN32) || defined(__SANITIZE_ADDRESS__)
constexpr long DefaultSequences = 40;
#else
constexpr long DefaultSequences = 200;
#endif

TEST(RandomUseTest, NoSequenceOfStepsLosesOrCorruptsALineOrATotal)
{
    const long sequences = CountFromEnvironment("SCHOLING_RANDOM_SEQUENCES", DefaultSequences);
    const long steps = CountFromEnvironment("SCHOLING_RANDOM_STEPS", 50);
    long held = 0;
    for (long n = 0; n < sequences; ++n) {
        const Sequence sequence = Generator(static_cast<unsigned>(n)).Make(static_cast<int>(steps));
        const auto divergence = Diverges(sequence);
        if (!divergence) {
            ++held;
            continue;
        }
        const Sequence shortest = Shrunk(sequence);
        ADD_FAILURE() << "sequence " << n << " diverges: " << Diverges(shortest).value_or(*divergence)
                      << "\nshrunk to " << shortest.steps.size() << " steps, as a playback script:\n"
                      << ScriptOf(shortest);
        break;
    }
    AddFigure("random sequences of " + std::to_string(steps) + " steps through the window, checked after every step",
              sequences, held);
}

}  // namespace
}  // namespace scholing
