// What Orca, the screen reader of GNOME, says while a user types a new expense line and asks to
// delete it: Orca runs on the test's own desktop with the accessibility bus, without braille
// and key echo, and writes every utterance into a file through its speech log, which a
// customisation of its own adds. One Orca runs per user, so these tests run alone.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "end_to_end/DesktopSession.h"

namespace scholing::test {
namespace {

using namespace std::chrono_literals;

class OrcaSpeechTest : public testing::Test {
protected:
    void SetUp() override
    {
        desktop_.StartAccessibilityBus();
        settings_ = UniqueDirectory("scholing-orca");
        speech_ = settings_ + "/speech.txt";
        std::ofstream(settings_ + "/orca-customizations.py")
            << "import logging\n"
               "_file = logging.FileHandler(" << Quoted(speech_) << ")\n"
               "_file.setFormatter(logging.Formatter('%(message)s'))\n"
               "logging.getLogger('speech').addHandler(_file)\n"
               "logging.getLogger('speech').setLevel(logging.INFO)\n";
        // Debian's Python first: Orca's modules are installed for it.
        SetEnvironment("PATH", "/usr/bin:/bin:" + std::string(std::getenv("PATH") ? std::getenv("PATH") : ""));
        orca_ = desktop_.Start({"orca", "-u", settings_, "-d", "key-echo", "-d", "braille"}, settings_ + "/orca.log");
        ASSERT_TRUE(WaitUntil([&] { return !Spoken().empty(); }, 30s)) << "Orca does not start";
        desktop_.StartCall();
        Heard();
    }
    void TearDown() override
    {
        // Orca may not hear TERM until its next event: a short grace, then KILL.
        desktop_.Stop(orca_, 1s);
        std::filesystem::remove_all(settings_);
    }

    static std::string Quoted(const std::string& text) { return "'" + text + "'"; }

    std::vector<std::string> Spoken() const { return ReadLines(speech_); }

    // What Orca said since the last time: once it said at least as many lines as expected (or
    // a while has passed), and has been silent for a while after.
    std::vector<std::string> Heard(std::size_t expected = 0)
    {
        WaitUntil([&] { return Spoken().size() >= told_ + expected; }, 15s);
        std::size_t count = Spoken().size();
        auto quietSince = std::chrono::steady_clock::now();
        WaitUntil(
            [&] {
                const std::size_t now = Spoken().size();
                if (now != count) {
                    count = now;
                    quietSince = std::chrono::steady_clock::now();
                }
                return std::chrono::steady_clock::now() - quietSince > 1200ms;
            },
            15s);
        std::vector<std::string> lines = Spoken();
        std::vector<std::string> fresh(lines.begin() + static_cast<std::ptrdiff_t>(told_), lines.end());
        told_ = lines.size();
        return fresh;
    }

    DesktopSession desktop_;
    std::string settings_;
    std::string speech_;
    pid_t orca_ = 0;
    std::size_t told_ = 0;
};

TEST_F(OrcaSpeechTest, ANewLineItsColumnsAndTheQuestionBeforeDeletingItAreSpoken)
{
    const struct {
        std::vector<std::string> keys;
        std::vector<std::string> spoken;
    } steps[] = {
        {{"Insert"}, {"SPEECH OUTPUT: 'CAT.'", "SPEECH OUTPUT: 'OMSCHRIJVING.'", "SPEECH OUTPUT: 'BEDRAG.'"}},
        {{"4"}, {"SPEECH OUTPUT: 'CAT entry.'"}},
        {{"Tab"}, {"SPEECH OUTPUT: 'OMSCHRIJVING entry.'"}},
        {{"A", "v", "o", "n", "d", "Tab"}, {"SPEECH OUTPUT: 'BEDRAG entry.'"}},
        {{"1", "5", "0", "0", "Return"}, {"SPEECH OUTPUT: 'CAT.'", "SPEECH OUTPUT: 'OMSCHRIJVING.'", "SPEECH OUTPUT: 'BEDRAG.'"}},
        {{"Shift+Tab"}, {"SPEECH OUTPUT: '4.'", "SPEECH OUTPUT: 'Avond.'", "SPEECH OUTPUT: '1.500.'"}},
        {{"Delete"},
         {"SPEECH OUTPUT: 'alert Scholing.'", "SPEECH OUTPUT: 'Regel verwijderen ?'", "SPEECH OUTPUT: 'OK push button.'"}},
        {{"Escape"},
         {"SPEECH OUTPUT: 'Scholingsuitgaven frame.'", "SPEECH OUTPUT: 'Scholingsuitgaven panel.'",
          "SPEECH OUTPUT: 'DBGrid_Scholing.'", "SPEECH OUTPUT: 'table with 3 rows 3 columns'", "SPEECH OUTPUT: '4.'",
          "SPEECH OUTPUT: 'Avond.'", "SPEECH OUTPUT: '1.500.'"}},
    };
    // Insert opens a line and reads it; each column's cell editor is told by its column's name;
    // Enter in the amount posts the line and opens the next, which is read; Shift+Tab goes back
    // to the posted line and reads it with its amount;
    // the question comes with its text and the button Enter presses, and Escape answers it and
    // goes back to the window, the grid and its line.
    for (const auto& step : steps) {
        std::string keys;
        for (const std::string& key : step.keys) {
            desktop_.Press(key);
            keys += key + " ";
        }
        EXPECT_EQ(Heard(step.spoken.size()), step.spoken) << keys;
    }
}

}  // namespace
}  // namespace scholing::test
