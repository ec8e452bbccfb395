#pragma once
// The test form on a headless application, its tables open, and the means to drive it as a
// user would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    HeadlessWindow& Window() { return *backend.Windows().front(); }
    void Key(int virtualKey, ShiftState shift = {}) { Window().SendKey(virtualKey, shift); }
    void Ctrl(int virtualKey) { Key(virtualKey, {false, true, false}); }
    void Shift(int virtualKey) { Key(virtualKey, {true, false, false}); }
    // Characters typed on keys of their own, as a keyboard with those keys gives them.
    void Type(const std::string& text)
    {
        for (char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            Window().Client().KeyDown(0xE7, {});
            Window().SendChar(byte);
            Window().Client().KeyUp(0xE7, {});
        }
    }
    void Click(const Control& control)
    {
        const Point p = control.FormRect().Center();
        Window().Click({p.x, p.y + ui.form.MenuBarHeight()});
    }
    void ClickAt(Point clientPoint) { Window().Click({clientPoint.x, clientPoint.y + ui.form.MenuBarHeight()}); }
    Table& Lines() { return database.lines; }

    TempDatabase database;
    HeadlessBackend backend;
    Application application;
    TestForm ui;
    std::vector<std::string> events;
};

}  // namespace scholing
