/*
 * Each test gets its own backend, application and form, with input passed on to a HeadlessUser
 * that works on the backend's first window.
 */
#pragma once
// A headless application with one form, and the means to drive it as a user would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/HeadlessUser.h"
#include "platform/headless/HeadlessBackend.h"

namespace scholing {

class FormFixture : public ::testing::Test {
protected:
    FormFixture() : application(backend), form(application.CreateForm<Form>("TestForm"))
    {
        form.SetClientSize(630, 479);
    }

    void Show() { form.ShowForm(); }
    HeadlessWindow& Window() { return user.Window(); }
    void Key(int virtualKey, ShiftState shift = {}) { user.Key(virtualKey, shift); }
    void Type(const std::string& text) { user.Type(text); }
    void Click(const Control& control) { user.Click(control); }
    void ClickAt(Point clientPoint) { user.ClickAt(clientPoint); }

    // The order of these members matters: the application is built on the backend, the form by the
    // application, and the user refers to both backend and form. They are destroyed in reverse.
    HeadlessBackend backend;
    Application application;
    Form& form;
    HeadlessUser user{backend, form};
    std::vector<std::string> events;
};

}  // namespace scholing
