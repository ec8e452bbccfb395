#pragma once
// The test form on a headless application, its tables open, and the means to drive it as a
// user would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/HeadlessUser.h"
#include "forms/TestForm.h"
#include "platform/headless/HeadlessBackend.h"

namespace scholing {

class TestFormFixture : public ::testing::Test {
protected:
    TestFormFixture() : application(backend), ui(application, database) {}

    void OpenTables()
    {
        database.lines.Open();
        database.general.Open();
    }
    // The form shown on count stored lines, the grid focused.
    void ShowWithLines(int count)
    {
        database.AddLines(count);
        OpenTables();
        ui.form.ShowForm();
        ui.grid.SetFocus();
    }
    HeadlessWindow& Window() { return user.Window(); }
    void Key(int virtualKey, ShiftState shift = {}) { user.Key(virtualKey, shift); }
    void Ctrl(int virtualKey) { user.Ctrl(virtualKey); }
    void Shift(int virtualKey) { user.Shift(virtualKey); }
    void Type(const std::string& text) { user.Type(text); }
    void Click(const Control& control) { user.Click(control); }
    void ClickAt(Point clientPoint) { user.ClickAt(clientPoint); }
    Table& Lines() { return database.lines; }

    TempDatabase database;
    HeadlessBackend backend;
    Application application;
    TestForm ui;
    HeadlessUser user{backend, ui.form};
    std::vector<std::string> events;
};

}  // namespace scholing
