// A whole modal session driven by a playback script, with its transcript.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "HostileFiles.h"
#include "base/Errors.h"
#include "forms/Playback.h"
#include "forms/TestFormFixture.h"
#include "forms/Transcript.h"
#include "forms/WindowDescription.h"

namespace scholing {
namespace {

// Runs a form modally from a text script and compares the transcript and the stored data with what
// the script should bring about. The constructor makes closing ask a question and makes a
// completed close change the caption, so both leave a line in the transcript. Run installs script
// and transcript, shows the form until it closes and ends the transcript; TranscriptLines then
// reads the file back. The PlaybackScriptTest cases only parse text and need no form.
class PlaybackTest : public TestFormFixture {
protected:
    PlaybackTest() : transcriptPath((std::filesystem::path(database.Directory()) / "transcript.txt").string())
    {
        OpenTables();
        // Asks through the application, so that a script's answer line can reply and the
        // transcript records the box. Only OK lets the form close.
        ui.form.OnCloseQuery = [this](Form&, bool& canClose) {
            canClose = application.Show("Venster sluiten?", MessageIcon::Question, MessageButtons::OkCancel) ==
                       MessageAnswer::Ok;
        };
        ui.form.OnClose = [this](Form& form) {
            database.lines.Refresh();
            form.SetCaption("Gesloten");
        };
    }

    // Script and transcript must be in place before ShowModal, which returns only when the form
    // has closed. A script that does not parse throws here, before anything is shown.
    void Run(const std::string& script)
    {
        application.SetPlayback(std::make_unique<Playback>(Playback::FromText(script)));
        application.SetTranscript(std::make_unique<Transcript>(transcriptPath));
        ui.form.ShowModal();
        // Ends the transcript before a test opens the file for reading.
        application.SetTranscript(nullptr);
    }

    std::vector<std::string> TranscriptLines() const
    {
        std::ifstream file(transcriptPath);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    }

    std::string transcriptPath;
};

TEST_F(PlaybackTest, ScriptedGridLinesArePostedAndTheTranscriptListsTheBoxes)
{
    // Tab goes through the three columns and Down posts the line. An answer stands before the line
    // that brings up its box: the first close is cancelled and the form stays open, the second
    // goes through.
    Run("# two lines, then the close box twice\n"
        "type 1\nkey Tab\ntype Boeken\nkey Tab\ntype 120\nkey Down\n"
        "type 2\nkey Tab\ntype Reiskosten\nkey Tab\ntype 80\nkey Down\n"
        "answer Cancel\nclose\nanswer OK\nclose\n");
    EXPECT_FALSE(ui.form.IsShown());
    EXPECT_EQ(database.Column("Regels.db", "OMSCHRIJVING"), (std::vector<std::string>{"Boeken", "Reiskosten"}));
    EXPECT_EQ(database.Column("Regels.db", "BEDRAG"), (std::vector<std::string>{"120.0", "80.0"}));
    EXPECT_EQ(TranscriptLines(), (std::vector<std::string>{
                                     "messagebox question OKCancel Venster sluiten?",
                                     "answer Cancel",
                                     "messagebox question OKCancel Venster sluiten?",
                                     "answer OK",
                                     "caption Gesloten",
                                 }));
    EXPECT_TRUE(backend.MessageBoxes().empty()) << "the script answered, no box was shown";
}

TEST_F(PlaybackTest, AltF4AsksToCloseAsTheCloseBoxDoesAndF4WithoutAltOrWithCtrlDoesNot)
{
    // The first two keys must not ask anything, or the transcript would hold more than two
    // questions. Shift together with Alt makes no difference.
    Run("key F4\nkey Ctrl+Alt+F4\nanswer Cancel\nkey Alt+F4\nanswer OK\nkey Shift+Alt+F4\n");
    EXPECT_FALSE(ui.form.IsShown());
    EXPECT_EQ(TranscriptLines(), (std::vector<std::string>{
                                     "messagebox question OKCancel Venster sluiten?",
                                     "answer Cancel",
                                     "messagebox question OKCancel Venster sluiten?",
                                     "answer OK",
                                     "caption Gesloten",
                                 }));
}

TEST_F(PlaybackTest, AtTheEndOfTheScriptTheCloseBoxIsPressedAndARefusalIsTranscribed)
{
    // Takes the place of the constructor's question and refuses each attempt, yet ShowModal must
    // still return when the script has run out.
    ui.form.OnCloseQuery = [](Form&, bool& canClose) { canClose = false; };
    int endedOpen = 0;
    ui.form.OnPlaybackEndedOpen = [&](Form&) { ++endedOpen; };
    Run("click TabSheet_Aandeel\nclick DBEdit4\ntype 40\n");
    EXPECT_FALSE(ui.form.IsShown());
    EXPECT_EQ(endedOpen, 1);
    // There is no caption line: OnClose does not run when the form ends after a refusal.
    EXPECT_EQ(TranscriptLines(), (std::vector<std::string>{"page 1", "playback-ended-open"}));
    EXPECT_EQ(database.general.State(), DataSetState::Insert) << "the typed share waits in its row";
}

TEST_F(PlaybackTest, AScriptThatCannotBeReadOrHoldsALineItDoesNotKnowIsReportedAndEndsTheCall)
{
    const std::string scriptPath = (std::filesystem::path(database.Directory()) / "script.txt").string();
    const struct {
        const char* script;  // null: no file at all
        std::string message;
    } cases[] = {
        {"type 1\nfoo bar\n", "Onbekende regel 2 in het script: foo bar"},
        {"key Foo\n", "Onbekende regel 1 in het script: key Foo"},
        {"# answers\n\nanswer Maybe\n", "Onbekende regel 3 in het script: answer Maybe"},
        {"close now\n", "Onbekende regel 1 in het script: close now"},
        {nullptr, "Kan script " + scriptPath + " niet lezen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Clears away the files of the round before; without this the case with no script would
        // find the last one.
        std::filesystem::remove(scriptPath);
        std::filesystem::remove(transcriptPath);
        if (c.script) std::ofstream(scriptPath, std::ios::binary) << c.script;
        // The round before left the caption at Gesloten. Setting another one makes the close
        // change it again, which the last transcript line depends on.
        ui.form.SetCaption("Open");
        // A bad script does not throw here, unlike in Run: it becomes an error box once the form
        // is shown. Without a script to answer, that box and the closing question both get OK.
        application.StartAutomation(scriptPath, transcriptPath);
        ui.form.ShowModal();
        application.SetTranscript(nullptr);
        EXPECT_FALSE(ui.form.IsShown());
        EXPECT_EQ(TranscriptLines(), (std::vector<std::string>{
                                         "messagebox error OK " + c.message + ".",
                                         "answer OK",
                                         "messagebox question OKCancel Venster sluiten?",
                                         "answer OK",
                                         "caption Gesloten",
                                     }));
        EXPECT_TRUE(backend.MessageBoxes().empty()) << "no box waited for a user";
    }
}

TEST(PlaybackScriptTest, ATypeLineKeepsItsTextAsWrittenBlanksAndControlCharactersIncluded)
{
    // One blank after the word separates it from the text and the rest counts: three blanks give a
    // text of two. Blanks before the word and a carriage return at the end are dropped, a # in the
    // text starts no comment, and a bare "type" is still a step, with empty text.
    const struct {
        const char* line;
        const char* text;
    } cases[] = {
        {"type a b \n", "a b "}, {"type   \n", "  "},     {"type \t\r\n", "\t"}, {"  type x\ty\n", "x\ty"},
        {"type\n", ""},          {"type \xC3(\n", "\xC3("}, {"type #1\n", "#1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Playback playback = Playback::FromText(c.line);
        ASSERT_EQ(playback.Steps().size(), 1u);
        EXPECT_EQ(playback.Steps()[0].kind, PlaybackStep::Kind::Type);
        EXPECT_EQ(playback.Steps()[0].text, c.text);
    }
}

TEST(PlaybackScriptTest, AKeyLineNamesOneListedKeyAfterItsModifiersInAnyOrder)
{
    // Key names are exact, so "enter" is refused, but a single letter may be small: "a" gives key
    // A without Shift. Function keys run from F1 to F12 and take no leading zero.
    const struct {
        const char* name;
        int key;  // 0: refused
        // In the order Shift, Ctrl, Alt, so Alt+Shift+F12 gives true, false, true.
        ShiftState shift;
    } cases[] = {
        {"Enter", Key::Return, {}},
        {"Ctrl+Delete", Key::Delete, {false, true, false}},
        {"Alt+Shift+F12", Key::F12, {true, false, true}},
        {"F1", Key::F1, {}},
        {"a", 'A', {}},
        {"Shift+A", 'A', {true, false, false}},
        {"Space", Key::Space, {}},
        {"F06", 0, {}},
        {"F0", 0, {}},
        {"F13", 0, {}},
        {"Shift+", 0, {}},
        {"enter", 0, {}},
        {"AB", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto key = Playback::ParseKey(c.name);
        ASSERT_EQ(key.has_value(), c.key != 0);
        if (!key) {
            // ParseKey reports a bad name by an empty result; a script that holds the name throws.
            EXPECT_THROW(Playback::FromText(std::string("key ") + c.name), Error);
            continue;
        }
        EXPECT_EQ(key->first, c.key);
        EXPECT_EQ(key->second, c.shift);
    }
}

TEST(PlaybackScriptTest, AByteOrderMarkBeforeTheFirstLineIsSkippedAndOneElsewhereIsText)
{
    // The three bytes EF BB BF are the mark in UTF-8. Left before the first line they would hide
    // the word key; in the typed text they are kept, together with the x.
    const Playback playback = Playback::FromText("\xEF\xBB\xBFkey Insert\r\ntype \xEF\xBB\xBFx\r\n");
    ASSERT_EQ(playback.Steps().size(), 2u);
    EXPECT_EQ(playback.Steps()[0].kind, PlaybackStep::Kind::Key);
    EXPECT_EQ(playback.Steps()[0].virtualKey, Key::Insert);
    EXPECT_EQ(playback.Steps()[1].text, "\xEF\xBB\xBFx");
}

TEST_F(PlaybackTest, OnlyRegularFilesAreScriptsTranscriptsOrDescriptionsAndNoneWaits)
{
    using test::Hostile;
    // This content has two lines, hence the two steps expected of each readable file.
    test::HostileFiles files("key Insert\ntype 1\n");
    ui.form.ShowForm();
    const struct {
        Hostile file;
        bool regular;
    } cases[] = {
        {Hostile::Fifo, false},     {Hostile::Zero, false},         {Hostile::Random, false}, {Hostile::Folder, false},
        {Hostile::Oversize, true}, {Hostile::ByteOrderMark, true}, {Hostile::Plain, true},
    };
    for (const auto& c : cases) {
        const std::string name = files.Path(c.file);
        // Each outcome: the steps read, the transcript opened, the description written, or
        // what was raised.
        const auto Outcome = [&](const std::function<std::string(const std::string&)>& use) {
            // Opening or reading a pipe or an endless device could wait for ever, so each use has
            // to come back within a limit, with a result or an error text.
            return test::ReturnsWithinLimit([&] {
                try {
                    return use(name);
                } catch (const Error& error) {
                    return std::string(error.what());
                }
            });
        };
        // An oversize file is refused as a script only; it can still be opened as a transcript or
        // written as a description.
        const bool readable = c.regular && c.file != Hostile::Oversize;
        // Reading comes before the two uses that write, as they may change the file's content.
        EXPECT_EQ(Outcome([](const std::string& path) {
                      return std::to_string(Playback::FromFile(path).Steps().size());
                  }),
                  readable ? "2" : "Kan script " + name + " niet lezen")
            << test::HostileName(c.file);
        EXPECT_EQ(Outcome([](const std::string& path) {
                      Transcript(path).Write("page 1");
                      return std::string("open");
                  }),
                  c.regular ? "open" : "Kan transcript " + name + " niet openen")
            << test::HostileName(c.file);
        EXPECT_EQ(Outcome([&](const std::string& path) {
                      Playback::FromText("describe " + path).Step(ui.form);
                      return std::string("written");
                  }),
                  c.regular ? "written" : "Kan bestand " + name + " niet schrijven")
            << test::HostileName(c.file);
    }
}

TEST_F(PlaybackTest, TheTranscriptIsUtf8EvenWhereAMessageRepeatsInvalidBytes)
{
    Run("click Knop\xFF\xC3\n");
    // Neither FF nor C3 is valid here, and each is replaced on its own by the replacement
    // character EF BF BD, so two of them follow the name.
    EXPECT_EQ(TranscriptLines().at(0), "messagebox error OK Onderdeel Knop\xEF\xBF\xBD\xEF\xBF\xBD bestaat niet.");
}

TEST_F(PlaybackTest, ADescribeLineWritesTheWindowAsItStandsAndAFileThatCannotBeWrittenIsAnError)
{
    const std::string path = (std::filesystem::path(database.Directory()) / "window.txt").string();
    ui.form.ShowForm();
    // Goes to another page first, so that the description has to show the present state: Label3 is
    // looked for below.
    ui.pages.SelectPage(1);
    Playback::FromText("describe " + path + "\n").Step(ui.form);
    std::ifstream file(path, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(file), {}};
    // Nothing changes the form between the two descriptions, so the file must match to the byte;
    // it is read in binary mode for that reason.
    EXPECT_EQ(written, DescribeWindow(ui.form));
    EXPECT_NE(written.find("\n        Label3 Label 16,80,100,13 \"Aandeel Partner\"\n"), std::string::npos) << written;

    // The folder "none" does not exist, so the file cannot be created.
    const std::string unwritable = (std::filesystem::path(database.Directory()) / "none" / "window.txt").string();
    Playback playback = Playback::FromText("describe " + unwritable);
    try {
        playback.Step(ui.form);
        FAIL() << "no error for a file that cannot be written";
    } catch (const Error& error) {
        EXPECT_EQ(error.what(), "Kan bestand " + unwritable + " niet schrijven");
    }
}

}  // namespace
}  // namespace scholing
