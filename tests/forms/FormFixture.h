#pragma once
// A headless application with one form, and the means to drive it as a user would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/Application.h"
#include "forms/Form.h"
#include "platform/headless/HeadlessBackend.h"

namespace scholing {

class FormFixture : public ::testing::Test {
protected:
    FormFixture() : application(backend), form(application.CreateForm<Form>("TestForm"))
    {
        form.SetClientSize(630, 479);
    }

    HeadlessWindow& Window() { return *backend.Windows().front(); }
    void Show() { form.ShowForm(); }
    void Key(int virtualKey, ShiftState shift = {}) { Window().SendKey(virtualKey, shift); }
    void Type(const std::string& text)
    {
        for (char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            Window().Client().KeyDown(0xE7, {});
            Window().SendChar(byte);
            Window().Client().KeyUp(0xE7, {});
        }
    }
    // A click in the middle of a control.
    void Click(const Control& control)
    {
        const Point p = control.FormRect().Center();
        Window().Click({p.x, p.y + form.MenuBarHeight()});
    }
    void ClickAt(Point clientPoint) { Window().Click({clientPoint.x, clientPoint.y + form.MenuBarHeight()}); }

    HeadlessBackend backend;
    Application application;
    Form& form;
    std::vector<std::string> events;
};

}  // namespace scholing
