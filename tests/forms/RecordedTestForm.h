#pragma once
// The test form of the form library on a backend, two lines in its grid, every handler that a
// session reaches writing down what it sees, so that sessions on real windows can be compared
// with the same session on the headless backend. The modifier keys themselves are left out:
// only a real keyboard sends them.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "forms/Application.h"
#include "forms/ShiftText.h"
#include "forms/TempDatabase.h"
#include "forms/TestForm.h"
#include "platform/headless/HeadlessBackend.h"

namespace scholing::test {

class RecordedTestForm {
public:
    explicit RecordedTestForm(Backend& backend) : application(backend), ui(application, database)
    {
        // An error goes into the record instead of into a box that would wait for a user.
        application.OnException = [this](const std::exception& error) { Log(std::string("error ") + error.what()); };
        database.AddLines(2);
        database.lines.Open();
        database.general.Open();
        ui.shareEdit.SetTabOrder(0);
        ui.choiceEdit.SetTabOrder(1);
        ui.afsluiten.OnClick = [this](MenuItem& item) { Log("click " + item.Name()); };
        ui.nieuw.OnClick = [this](MenuItem& item) { Log("click " + item.Name()); };
        ui.form.OnKeyDown = [this](Control&, int& key, ShiftState shift) {
            if (key != Key::Shift && key != Key::Control && key != Key::Menu)
                Log("form down " + std::to_string(key) + Describe(shift));
        };
        ui.form.OnKeyPress = [this](Control&, unsigned char& key) { Log("form press " + std::to_string(key)); };
        ui.pages.OnChanging = [this](PageControl&, int newIndex, bool&) { Log("changing " + std::to_string(newIndex)); };
        ui.pages.OnChange = [this](Control&) { Log("change " + std::to_string(ui.pages.ActivePageIndex())); };
        for (Control* control : std::initializer_list<Control*>{&ui.grid, &ui.shareEdit, &ui.choiceEdit, &ui.noteEdit}) {
            control->OnEnter = [this](Control& c) { Log("enter " + c.Name()); };
            control->OnExit = [this](Control& c) { Log("exit " + c.Name()); };
            control->OnKeyPress = [this](Control& c, unsigned char& key) {
                Log("press " + c.Name() + " " + std::to_string(key));
            };
        }
        database.lines.AfterEdit = [this](Table&) { Log("edit line"); };
        database.lines.AfterPost = [this](Table&) { Log("post line"); };
        database.general.AfterPost = [this](Table&) { Log("post general"); };
    }

    void Log(std::string line) { events.push_back(std::move(line)); }
    // Where a click on the named control, or on the tab of the named page, lands on the surface.
    Point SurfacePoint(const std::string& name) const
    {
        const auto& control = dynamic_cast<const Control&>(*ui.form.FindComponent(name));
        const auto* sheet = dynamic_cast<const TabSheet*>(&control);
        const Rect area = sheet ? sheet->TabFormRect() : control.FormRect();
        return area.Center() + Point{0, ui.form.MenuBarHeight()};
    }
    // What the session leaves behind: the events, the stored lines and where the user is.
    std::vector<std::string> Outcome() const
    {
        std::vector<std::string> outcome = events;
        for (const auto& column : {"OMSCHRIJVING", "BEDRAG"})
            for (const auto& value : database.Column("Regels.db", column)) outcome.push_back(value);
        for (const auto& column : {"AANDEEL", "KEUZE"})
            for (const auto& value : database.Column("Algemeen.db", column)) outcome.push_back(value);
        outcome.push_back("edits " + ui.shareEdit.Text() + " " + ui.choiceEdit.Text() + " " + ui.noteEdit.Text());
        outcome.push_back("page " + std::to_string(ui.pages.ActivePageIndex()));
        outcome.push_back("focus " + (ui.form.ActiveControl() ? ui.form.ActiveControl()->Name() : ""));
        return outcome;
    }

    // First, so the tables' closing at the end still finds it.
    std::vector<std::string> events;
    TempDatabase database;
    Application application;
    TestForm ui;
};

// The outcome of a session on the headless backend: every input a key with its modifiers
// (key, shift) or a click on the named component (click).
template <class Inputs>
std::vector<std::string> HeadlessSession(const Inputs& session)
{
    HeadlessBackend backend;
    RecordedTestForm recorded(backend);
    recorded.ui.form.ShowForm();
    HeadlessWindow& window = *backend.Windows().front();
    for (const auto& input : session) {
        if (input.click) {
            window.Click(recorded.SurfacePoint(input.click));
        } else {
            window.SendKey(input.key, input.shift);
        }
    }
    return recorded.Outcome();
}

// The backend tests' session reached the grid, the shortcut, both page changes, the edits and
// the stored line, without an error.
inline void ExpectTheWholeSession(const std::vector<std::string>& outcome)
{
    for (const char* event : {"press DBGrid_Regels 67", "post line", "click Afsluiten1", "change 1", "press DBEdit4 55",
                              "press DBEditKeuze 74", "enter Edit_Notitie", "change 2", "Cur", "42.0", "edits 7 J z"})
        EXPECT_THAT(outcome, ::testing::Contains(event));
    EXPECT_THAT(outcome, ::testing::Not(::testing::Contains(::testing::StartsWith("error"))));
}

}  // namespace scholing::test
