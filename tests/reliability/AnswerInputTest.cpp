// Input for the two answers on the page "Aandeel in %", typed and pasted through the window as
// a user gives it: the partner's share (DBEdit4, AANDEELPARTNER) and the double-threshold answer
// (DBEditDubbeleDrempel, DUBBELE_DREMPEL). The key filters drop what cannot be part of a
// percentage or of J/N, the money field beeps on what it cannot hold, a paste is taken whole or
// refused, a share that does not read, or is above 100, is refused with its message while the
// field keeps its value; all else is stored as it reads. A close after every batch stores the row; nothing but the answers
// and what a close writes back changes in any household.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Hoofd/HoofdFixture.h"
#include "base/Currency.h"
#include "base/Windows1252.h"
#include "forms/Playback.h"
#include "reliability/Figures.h"
#include "reliability/GeneratedText.h"

namespace scholing {
namespace {

enum AnswerField { Share, YesNo };

const char* Name(AnswerField field)
{
    return field == Share ? "DBEdit4" : "DBEditDubbeleDrempel";
}

AnswerField Other(AnswerField field)
{
    return field == Share ? YesNo : Share;
}

// A message box the model expects: the whole text, or one that names the refused text and
// the field.
struct ExpectedBox {
    std::string text;
    bool whole = true;

    bool Matches(const std::string& shown) const
    {
        if (whole) return shown == text;
        return shown.find("'" + text + "'") != std::string::npos &&
               shown.find("veld 'AANDEELPARTNER'") != std::string::npos;
    }
};

// The two answer edits by the rules of the filters, the fields and Enter as Tab. The caret
// always stands at the end, as nothing here moves it.
class AnswersModel {
public:
    struct Edit {
        std::string text;     // Windows-1252; on entry only whether it is empty counts
        bool selected = true;  // the whole text, as entering selects it
        bool modified = false;
    };

    std::optional<Currency> share;
    std::string yesNo;  // empty: null
    AnswerField focus = Share;
    Edit edits[2];
    int beeps = 0;
    std::vector<ExpectedBox> boxes;

    void Enter(AnswerField field)
    {
        focus = field;
        const bool empty = field == Share ? !share : yesNo.empty();
        edits[field] = {empty ? "" : "(as stored)", true, false};
    }

    // A click on the other edit, or Enter: the focused edit writes its text into its field
    // first and keeps the focus when the field refuses it.
    bool Click(AnswerField field)
    {
        if (focus == field) return true;
        if (!Leave()) return false;
        Enter(field);
        return true;
    }

    void Type(unsigned char c)
    {
        if (c == 13) {
            Click(Other(focus));
            return;
        }
        c = Filtered(c);
        if (c == 0) return;
        Edit& edit = edits[focus];
        if (c == '\b') {
            if (edit.text.empty()) return;
            if (edit.selected) edit.text.clear();
            else edit.text.pop_back();
            edit.selected = false;
            edit.modified = true;
            return;
        }
        if (!Fits(edit, c)) {
            ++beeps;
            return;
        }
        Insert(edit, c);
    }

    // Shift+Insert: the clipboard's first line, each character as if typed, or nothing; a share
    // that is refused so and is no amount is named in a message, anything else refused beeps.
    void Paste(const std::string& clipboard)
    {
        std::u32string pasted = Utf8ToCodePoints(clipboard);
        pasted.resize(std::min(pasted.find_first_of(U"\r\n"), pasted.size()));
        if (pasted.empty()) return;
        Edit edit = edits[focus];
        bool taken = true;
        std::string text;
        for (char32_t c : pasted) {
            text += CodePointToUtf8(c);
            const unsigned char key = CodePointToWindows1252(c);
            const unsigned char kept = key < 32 ? 0 : Filtered(key);
            taken = taken && kept != 0 && Fits(edit, kept);
            if (taken) Insert(edit, kept);
        }
        double value = 0;
        if (taken) edits[focus] = edit;
        else if (focus == Share && !ReadsAsAmount(text, value)) boxes.push_back({text, false});
        else ++beeps;
    }

private:
    // What the focused answer's key filter makes of a character; 0 when it drops it.
    unsigned char Filtered(unsigned char c) const
    {
        if (focus == YesNo && c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        const std::string kept = focus == Share ? "\b%',-.0123456789" : "\bJN";
        return kept.find(static_cast<char>(c)) != std::string::npos ? c : 0;
    }

    // Whether the field takes the character: a money field its own characters, a text field
    // of one character a second one only over a selection.
    bool Fits(const Edit& edit, unsigned char c) const
    {
        if (focus == Share) return std::string("-,0123456789").find(static_cast<char>(c)) != std::string::npos;
        return edit.selected || edit.text.empty();
    }

    static void Insert(Edit& edit, unsigned char c)
    {
        if (edit.selected) edit.text.clear();
        edit.text += static_cast<char>(c);
        edit.selected = false;
        edit.modified = true;
    }

    bool Leave()
    {
        Edit& edit = edits[focus];
        if (!edit.modified) return true;
        if (focus == YesNo) {
            yesNo = edit.text;
            edit.modified = false;
            return true;
        }
        if (edit.text.empty()) {
            share.reset();
            edit.modified = false;
            return true;
        }
        double value = 0;
        if (!ReadsAsAmount(edit.text, value)) {
            boxes.push_back({edit.text, false});
        } else if (Currency::FromDouble(value) > Currency::FromEuros(100)) {
            boxes.push_back({"Percentage kan niet groter dan 100 % zijn "});
        } else {
            share = Currency::FromDouble(value);
            edit.modified = false;
            return true;
        }
        // The edit selects its text and keeps the focus.
        edit.selected = true;
        return false;
    }
};

// The cases of the answers' own rules, then the generated texts. "\b" is backspace, "\x1B"
// Escape, typed as characters.
const std::vector<std::string> ShareCases = {
    "100", "100,01", "100,5", "0", "-5", "\b", "50%", "7,5", "1,2,3", "12\x1B", "100.5", "101", "100,00004",
    "-100", "999999999", "1000000000", "-1000000000", "--5", "5-", ",5", "5,", "-", ",", "0,0001", "1e2",
};
// The last leaves the question unanswered, which the close after them refuses.
const std::vector<std::string> YesNoCases = {"j", "N", "y", "1", "\x1B", "jn", "\bn", "J\b", "nJ", "\xC3\xB1", "\b"};
// Pasted: the first line only; all of it taken, or none.
const std::vector<std::string> PastedShares = {"12,5", "150", "50%", "1e5", "7\n8", " 5", "\xC3", "99,5\r"};
const std::vector<std::string> PastedYesNos = {"j", "jn", "x", "\xC3\xB1", "N\r\nJ"};

// Columns of taxpayer 1 that the answers and a close write.
const std::map<std::string, std::set<std::string>> Written = {
    {"Pga_ScholingsAlg.db", {"AANDEELPARTNER", "DUBBELE_DREMPEL"}},
    {"Tot_Pga.db", {"DR_SCHOLING"}},
    {"B_Totalen.DB", {"PGA_SCHOLING"}},
    {"P_Totalen.DB", {"PGA_SCHOLING"}},
};

class AnswerRun : public HoofdSession {
public:
    AnswerRun()
    {
        household.AddTaxpayer(1, "J");
        household.AddTotals(1);
        household.AddLine(1, "1", 2000, "1");
        household.Exec("UPDATE \"Tot_Pga.db\" SET SCHOOL_CAT1 = 2000 WHERE ID = 1");
        household.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) "
                       "VALUES (1, 40, '1', 'N')");
        household.Exec("INSERT INTO \"B_Totalen.DB\" (ID) VALUES (1)");
        household.Exec("INSERT INTO \"P_Totalen.DB\" (ID) VALUES (1)");
        household.AddTaxpayer(2, "N");
        household.AddTotals(2);
        household.AddLine(2, "4", 300, "1");
        household.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER, DUBBELE_DREMPEL) "
                       "VALUES (2, 100, '1', 'J')");
        model.share = Currency::FromEuros(40);
        model.yesNo = "N";
        before = Rows();
    }

    void OpenAnswers()
    {
        Open();
        Play("click TabSheet_Aandeel");
        model.Enter(Share);
        backend.ClearMessageBoxes();
    }

    // Types or pastes text into field as a user would: a click into it, the text, a click on
    // the other answer; a refused share is then emptied. The first divergence from the model, or nothing.
    std::optional<std::string> Step(AnswerField field, const std::string& text, bool pasted)
    {
        const int beepsBefore = backend.Beeps();
        model.beeps = 0;
        Click(Other(field));
        Click(field);
        if (pasted) {
            backend.SetClipboardText(text);
            Play("key Shift+Insert");
            model.Paste(text);
        } else {
            TypeText(text);
        }
        // Enter may have left the focus in the other answer, with text typed there.
        bool left = Click(Other(field));
        for (int tries = 0; tries < 4 && model.edits[model.focus].modified; ++tries) {
            if (!left) {
                Play("key Backspace");
                model.Type('\b');
            }
            left = Click(Other(model.focus));
        }
        if (auto d = CheckBoxes()) return d;
        if (backend.Beeps() - beepsBefore != model.beeps)
            return std::to_string(backend.Beeps() - beepsBefore) + " beeps, the model's " + std::to_string(model.beeps);
        if (window->ActiveControl() != &Edit(model.focus)) return std::string("the focus is not on ") + Name(model.focus);
        const Field& share = dataModule.Tbl_Pga_ScholingAlg.FieldByName("AANDEELPARTNER");
        if (share.IsNull() != !model.share || (model.share && share.AsCurrency() != *model.share))
            return "AANDEELPARTNER holds " + share.DisplayText() + ", the model's " + Shown(model.share);
        const std::string yesNo = dataModule.Tbl_Pga_ScholingAlg.FieldByName("DUBBELE_DREMPEL").AsString();
        if (yesNo != model.yesNo) return "DUBBELE_DREMPEL holds '" + yesNo + "', the model's '" + model.yesNo + "'";
        return std::nullopt;
    }

    // Closes by F12, answering the double threshold first when the close asks for it; then the
    // stored answers are the model's and nothing else has changed.
    std::optional<std::string> CloseAndCheck()
    {
        Play("key F12");
        if (model.yesNo.empty()) {
            model.boxes.push_back({DoubleThresholdWarning});
            if (auto d = CheckBoxes()) return "closing: " + *d;
            if (!window->IsShown()) return "the close without an answer was not refused";
            model.Enter(YesNo);
            TypeText("n");
            Click(Share);
            Play("key F12");
        }
        if (auto d = CheckBoxes()) return "closing: " + *d;
        if (window->IsShown()) return "the close was refused";
        const std::string stored =
            household
                .Text("SELECT iif(AANDEELPARTNER IS NULL, 'null', printf('%.4f', AANDEELPARTNER)) || '|' || "
                      "ifnull(DUBBELE_DREMPEL, 'null') FROM \"Pga_ScholingsAlg.db\" WHERE ID = 1")
                .value_or("no row");
        const std::string expected = Shown(model.share) + "|" + (model.yesNo.empty() ? "null" : model.yesNo);
        if (stored != expected) return "stored " + stored + ", the model's " + expected;
        if (Rows() != before) return "other rows changed";
        window.reset();
        dataModule.CloseTables();
        return std::nullopt;
    }

private:
    DBEdit& Edit(AnswerField field) { return field == Share ? window->DBEdit4 : window->DBEditDubbeleDrempel; }

    void Play(const std::string& line) { Playback::FromText(line + "\n").Step(*window); }

    bool Click(AnswerField field)
    {
        Play(std::string("click ") + Name(field));
        return model.Click(field);
    }

    // Line breaks cannot stand in a script's type line: they go as the characters a keyboard
    // gives them (Ctrl+Enter, Enter).
    void TypeText(const std::string& text)
    {
        std::string piece;
        const auto typePiece = [&] {
            if (piece.empty()) return;
            Play("type " + piece);
            for (char32_t c : Utf8ToCodePoints(piece)) {
                const unsigned char typed = CodePointToWindows1252(c);
                if (typed == 0) ++model.beeps;  // outside the code page
                else model.Type(typed);
            }
            piece.clear();
        };
        for (char c : text) {
            if (c != '\n' && c != '\r') {
                piece += c;
                continue;
            }
            typePiece();
            Type(std::string(1, c));
            model.Type(static_cast<unsigned char>(c));
        }
        typePiece();
    }

    std::optional<std::string> CheckBoxes()
    {
        const std::vector<std::string> shown = MessageTexts();
        backend.ClearMessageBoxes();
        bool same = shown.size() == model.boxes.size();
        for (std::size_t i = 0; same && i < shown.size(); ++i) same = model.boxes[i].Matches(shown[i]);
        std::string all;
        for (const std::string& s : shown) all += " [" + s + "]";
        const std::size_t expected = model.boxes.size();
        model.boxes.clear();
        if (same) return std::nullopt;
        return "message boxes:" + (all.empty() ? std::string(" none") : all) + ", the model expected " +
               std::to_string(expected);
    }

    static std::string Shown(const std::optional<Currency>& share)
    {
        if (!share) return "null";
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.4f", share->ToDouble());
        return buffer;
    }

    // Every row of every table, each column quoted, but the columns in Written of taxpayer 1.
    std::string Rows() const
    {
        std::string all;
        for (const char* table : {"Pga_Scholings.db", "Pga_ScholingsAlg.db", "Belplichtige.db", "Tot_Pga.db",
                                  "B_Totalen.DB", "P_Totalen.DB"}) {
            std::string columns = "''";
            const std::string names =
                household.Text(std::string("SELECT group_concat(name, ' ') FROM pragma_table_info('") + table + "')")
                    .value_or("");
            std::size_t from = 0;
            for (std::size_t to; from < names.size(); from = to + 1) {
                to = names.find(' ', from);
                if (to == std::string::npos) to = names.size();
                const std::string name = names.substr(from, to - from);
                const auto written = Written.find(table);
                const bool left = written != Written.end() && written->second.count(name) > 0;
                columns += " || ',' || " + (left ? "CASE WHEN ID = 1 THEN '-' ELSE quote(\"" + name + "\") END"
                                                 : "quote(\"" + name + "\")");
            }
            all += table + std::string(": ") +
                   household.Text("SELECT group_concat(" + columns + ", ';') FROM (SELECT * FROM \"" + table +
                                  "\" ORDER BY rowid)")
                       .value_or("") +
                   "\n";
        }
        return all;
    }

    AnswersModel model;
    std::string before;
};

// Each text costs a dozen key presses and clicks; the listed cases, then every 2,500 generated
// texts, are a batch between closes.
constexpr long Batch = 2500;

TEST(AnswerInputTest, EveryTypedOrPastedAnswerIsDroppedRefusedWithItsMessageOrStoredAsItReads)
{
    const long count = CountFromEnvironment("SCHOLING_BAD_INPUTS", 10000);
    AnswerRun run;
    GeneratedText generated(4711);
    struct Input {
        AnswerField field;
        std::string text;
        bool pasted;
    };
    std::vector<Input> inputs;
    for (const std::string& c : ShareCases) inputs.push_back({Share, c, false});
    for (const std::string& c : PastedShares) inputs.push_back({Share, c, true});
    for (const std::string& c : PastedYesNos) inputs.push_back({YesNo, c, true});
    for (const std::string& c : YesNoCases) inputs.push_back({YesNo, c, false});
    const std::size_t listed = inputs.size();
    for (long n = 0; n < count; ++n) inputs.push_back({n % 2 == 0 ? Share : YesNo, generated.Next(), n % 4 >= 2});

    // A text holds once the close after it has stored what the model says.
    long held = 0;
    long sinceClose = 0;
    run.OpenAnswers();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const auto& [field, text, pasted] = inputs[i];
        if (auto d = run.Step(field, text, pasted)) {
            ADD_FAILURE() << Name(field) << (pasted ? " pasted " : " typed ") << Hex(text) << ": " << *d;
            break;
        }
        ++sinceClose;
        if (i + 1 == listed || sinceClose == Batch || i + 1 == inputs.size()) {
            if (auto d = run.CloseAndCheck()) {
                ADD_FAILURE() << "after " << Name(field) << " <- " << Hex(text) << ": " << *d;
                break;
            }
            held += sinceClose;
            sinceClose = 0;
            if (i + 1 < inputs.size()) run.OpenAnswers();
        }
    }
    AddFigure(TypedInputFigure, static_cast<long>(inputs.size()), held);
}

}  // namespace
}  // namespace scholing
