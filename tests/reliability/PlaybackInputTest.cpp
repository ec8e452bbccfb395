// Invalid UTF-8 and characters outside Windows-1252 in a playback script, read from its file
// as a call reads SCHOLING_PLAYBACK, typed into every field the window lets a user type into.
// Each such character goes no further than a beep, the characters around it arrive as they are,
// the script goes on and the call ends as a finished script ends; a line that the script
// cannot carry out ends it cleanly with its message.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Hoofd/HoofdFixture.h"
#include "forms/Playback.h"
#include "forms/Transcript.h"
#include "reliability/Figures.h"
#include "reliability/GeneratedText.h"

namespace scholing {
namespace {

constexpr char Lines[] = "SELECT group_concat(ifnull(CAT, 'null') || '|' || ifnull(OMSCHRIJVING, 'null') || '|' || "
                         "ifnull(CAST(BEDRAG AS INTEGER), 'null'), ';') FROM \"Pga_Scholings.db\" WHERE ID = 1";
constexpr char Answers[] = "SELECT iif(AANDEELPARTNER IS NULL, 'null', printf('%.4f', AANDEELPARTNER)) || '|' || "
                           "ifnull(DUBBELE_DREMPEL, 'null') FROM \"Pga_ScholingsAlg.db\" WHERE ID = 1";

struct Case {
    const char* field;
    std::string script;    // DESCRIBE stands for the file a describe line writes
    const char* query;     // what the call left, as text; null: the description is read instead
    std::string expected;  // the query's result, or a text the description shows
    int beeps;
    std::string message;  // the start of the one message box, if any
};

const std::string Nul(1, '\0');

// Overlong forms of digits, of ',', of "'" and of "n" would pass for those characters if they
// were decoded as such.
const Case Cases[] = {
    {"CAT", "key Insert\ntype \xC0\xB2\xFF" "4\nkey Tab\ntype x\nkey Tab\ntype 5\n", Lines, "4|X|5", 2, ""},
    {"OMSCHRIJVING",
     "key Insert\ntype 1\nkey Tab\n"
     "type caf\xC3\xA9 \xC3(x) \xE2\x82\xAC \xC0\xA7\xF0\x9F\x98\x80\xED\xA0\x80\xE2\x82 ok\nkey Tab\ntype 5\n",
     Lines, "1|Caf\xC3\xA9 (x) \xE2\x82\xAC  ok|5", 5, ""},
    {"BEDRAG", "key Insert\ntype 1\nkey Tab\ntype x\nkey Tab\ntype 1\xC0\xB5" + Nul + "2\xEF\xBC\x93" "3\xD9\xA1\n", Lines,
     "1|X|123", 4, ""},
    {"AANDEELPARTNER",
     "click TabSheet_Aandeel\nclick DBEdit4\ntype 4\xC3\xB0\xE2\x82\xAC,\xC0\xB9" "5\xC0\xAC" "0\n"
     "click DBEditDubbeleDrempel\n",
     Answers, "4.5000|N", 2, ""},
    {"DUBBELE_DREMPEL",
     "click TabSheet_Aandeel\nclick DBEditDubbeleDrempel\ntype \xC1\xAE\xF0\x9F\x98\x80\xC5\x83j\nclick DBEdit4\n",
     Answers, "40.0000|J", 3, ""},
    // The sum line keeps the focus but takes no typing: its total is the sum of lines.
    {"SCHOOL_CAT3",
     "click TabSheet_Aandeel\nclick DBEditDubbeleDrempel\ntype n\nclick TabSheet_Overzicht\nclick DBLineEdit2\n"
     "type 7\xE2\x80\xAF" "8\xCC\x81\xC0\xB7\ndescribe DESCRIBE\n",
     nullptr, "\"\"", 3, ""},
    // A script saved with a byte-order mark, Windows line ends and an invisible U+FEFF typed.
    {"CAT", "\xEF\xBB\xBFkey Insert\r\ntype \xEF\xBB\xBF" "6\r\nkey Tab\r\ntype x\r\nkey Tab\r\ntype 5\r\n", Lines,
     "6|X|5", 1, ""},
    // A name that is no component's ends the script there; the line typed before it is stored.
    {"CAT", "key Insert\ntype 4\nclick DBEdit\xFF\ntype 9\n", Lines, "4|null|null", 0,
     "messagebox error OK Onderdeel DBEdit\xEF\xBF\xBD bestaat niet"},
    // A line the script language does not know refuses the whole script: none of it runs.
    {"CAT", "key Insert\ntype 4\nkey \xC3\xA9\n", Lines, "", 0,
     "messagebox error OK Onbekende regel 3 in het script: key \xC3\xA9"},
};

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::vector<std::string> FileLines(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

class PlayedCall : public HoofdSession {
public:
    PlayedCall()
    {
        household.AddTaxpayer(1, "N");
        household.AddTotals(1);
        household.Exec("INSERT INTO \"Pga_ScholingsAlg.db\" (ID, AANDEELPARTNER, AANGEVER) VALUES (1, 40, '1')");
    }

    // The call as the library makes it: the automation read, the window built, its modal show.
    void Run(const std::string& script)
    {
        std::ofstream(ScriptPath(), std::ios::binary) << script;
        application.StartAutomation(ScriptPath(), TranscriptPath());
        Create();
        window->ShowModal();
        application.SetPlayback(nullptr);
        application.SetTranscript(nullptr);
    }

    std::string Path(const char* name) const { return (std::filesystem::path(household.Directory()) / name).string(); }
    std::string ScriptPath() const { return Path("script.txt"); }
    std::string TranscriptPath() const { return Path("transcript.txt"); }
};

// What went otherwise than the case says, one text each.
std::vector<std::string> Divergences(const Case& c)
{
    PlayedCall call;
    const std::string description = call.Path("window.txt");
    call.Run(Replaced(c.script, "DESCRIBE", description));
    std::vector<std::string> wrong;
    if (call.window->IsShown()) wrong.push_back("the window stayed open");
    if (call.backend.Beeps() != c.beeps)
        wrong.push_back(std::to_string(call.backend.Beeps()) + " beeps instead of " + std::to_string(c.beeps));
    if (!call.backend.MessageBoxes().empty()) wrong.push_back("a box waited for a user");
    std::vector<std::string> boxes;
    for (const std::string& line : FileLines(call.TranscriptPath())) {
        if (line == "playback-ended-open") wrong.push_back("the close at the end was refused");
        if (line.rfind("messagebox ", 0) == 0) boxes.push_back(line);
    }
    const bool boxesRight = c.message.empty() ? boxes.empty() : boxes.size() == 1 && boxes[0].rfind(c.message, 0) == 0;
    if (!boxesRight) {
        std::string all;
        for (const std::string& b : boxes) all += " [" + b + "]";
        wrong.push_back("message boxes:" + (all.empty() ? std::string(" none") : all));
    }
    if (c.query) {
        const std::string left = call.household.Text(c.query).value_or("");
        if (left != c.expected) wrong.push_back("the call left " + left + " instead of " + c.expected);
    } else {
        bool shown = false;
        for (const std::string& line : FileLines(description))
            shown |= line.find(" DBLineEdit2 ") != std::string::npos && line.find(c.expected) != std::string::npos;
        if (!shown) wrong.push_back("DBLineEdit2 does not show " + c.expected);
    }
    return wrong;
}

TEST(PlaybackInputTest, InvalidUtf8AndCharactersOutsideTheCodePageBeepAndTheScriptGoesOnOrEndsCleanly)
{
    long held = 0;
    for (const Case& c : Cases) {
        const std::vector<std::string> wrong = Divergences(c);
        for (const std::string& w : wrong) ADD_FAILURE() << c.field << " <- " << Hex(c.script) << ": " << w;
        held += wrong.empty();
    }
    AddFigure(TypedInputFigure, static_cast<long>(std::size(Cases)), held);
}

}  // namespace
}  // namespace scholing
