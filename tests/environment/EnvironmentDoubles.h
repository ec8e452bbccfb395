/*
 * Stands in for the settings store, the window, the shell and the message boxes, so that tests
 * touch no real desktop or stored settings. A test first sets what a double should answer, runs
 * the code under test against it, and then compares the record the double kept. Records are lists
 * in order of arrival, so they also show the sequence of calls and any repeats. Nothing clears
 * them: a test that wants a fresh record makes a new double.
 */
#pragma once
// Test doubles of the services the environment uses.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/Errors.h"
#include "base/MessageBoxService.h"
#include "environment/SettingsStore.h"
#include "environment/Shell.h"
#include "environment/WindowSettingsTarget.h"

namespace scholing::test {

// A settings store holding values in memory, keyed by key and value name as given.
class FakeSettingsStore final : public SettingsStore {
public:
    void SetInteger(const std::string& key, const std::string& name, std::int32_t value)
    {
        values_[{key, name}] = {StoredSetting::Kind::Integer, value};
    }
    void SetOtherType(const std::string& key, const std::string& name)
    {
        values_[{key, name}] = {StoredSetting::Kind::OtherType, 0};
    }

    // A value never set gives a default StoredSetting. The lookup compares text exactly, so a key
    // or name in another case counts as not set.
    StoredSetting Read(const std::string& key, const std::string& valueName) const override
    {
        // Noted before the lookup, so that a read that finds nothing is recorded too, in the form
        // "key|name".
        reads_.push_back(key + "|" + valueName);
        const auto found = values_.find({key, valueName});
        return found == values_.end() ? StoredSetting{} : found->second;
    }

    const std::vector<std::string>& Reads() const { return reads_; }

private:
    std::map<std::pair<std::string, std::string>, StoredSetting> values_;
    // Mutable because Read is const in the interface and still has to note each request.
    mutable std::vector<std::string> reads_;
};

// A window that writes down every setting it gets, in order ("Width=800").
class RecordingWindow final : public WindowSettingsTarget {
public:
    RecordingWindow(int screenWidth, int screenHeight) : screenWidth_(screenWidth), screenHeight_(screenHeight) {}

    int ScreenWidth() const override { return screenWidth_; }
    int ScreenHeight() const override { return screenHeight_; }
    void SetLeft(int left) override { Record("Left", left); }
    void SetTop(int top) override { Record("Top", top); }
    void SetWidth(int width) override { Record("Width", width); }
    void SetHeight(int height) override { Record("Height", height); }
    void SetTabHeight(int tabHeight) override { Record("TabHeight", tabHeight); }

    // A setting applied twice appears twice, and one never applied is absent.
    const std::vector<std::string>& Applied() const { return applied_; }

private:
    void Record(const char* name, int value) { applied_.push_back(std::string(name) + "=" + std::to_string(value)); }

    int screenWidth_;
    int screenHeight_;
    std::vector<std::string> applied_;
};

// A shell that writes down what it is asked ("start PATH", "open VERB PATH", "topmost CLASS",
// "calculator system", "calculator euro"). Programs in startable start; an operation named in
// failing raises an Error.
class RecordingShell final : public Shell {
public:
    std::string executableFolder = "EXE";
    std::string windowsFolder = "WIN";
    std::string currentDirectory = "CWD";
    char separator = '/';
    std::set<std::string> startable;
    // Takes the operation's name only: "open", "start", "topmost" or "calculator", the last for
    // both calculators, and for the folders the method's name, such as "WindowsFolder".
    std::set<std::string> failing;
    std::vector<std::string> calls;

    void OpenDocument(const std::string& verb, const std::string& path) override
    {
        Call("open", verb + " " + path);
    }
    bool StartProgram(const std::string& path) override
    {
        Call("start", path);
        // The attempt is in calls even when the program does not start, so a test can see which
        // paths were tried and in what order.
        return startable.count(path) > 0;
    }
    bool MakeTopmost(const std::string& windowClass) override
    {
        Call("topmost", windowClass);
        return false;
    }
    void StartSystemCalculator() override { Call("calculator", "system"); }
    void StartEuroCalculator() override { Call("calculator", "euro"); }
    std::string ExecutableFolder() override { return Folder("ExecutableFolder", executableFolder); }
    std::string WindowsFolder() override { return Folder("WindowsFolder", windowsFolder); }
    std::string CurrentDirectory() override { return Folder("CurrentDirectory", currentDirectory); }
    char PathSeparator() const override { return separator; }

private:
    void Call(const std::string& operation, const std::string& what)
    {
        // Throws before recording, so a failed operation leaves no entry in calls.
        if (failing.count(operation)) throw Error(operation + " failed");
        calls.push_back(operation + " " + what);
    }
    // Folder questions can fail like the other operations but are not written to calls, which
    // keeps that list to actions.
    std::string Folder(const std::string& operation, const std::string& folder)
    {
        if (failing.count(operation)) throw Error(operation + " failed");
        return folder;
    }
};

// Message boxes answered with OK and written down.
class RecordingMessages final : public MessageBoxService {
public:
    struct Shown {
        std::string text;
        MessageIcon icon;
        MessageButtons buttons;
    };
    std::vector<Shown> shown;

    MessageAnswer Show(const std::string& text, MessageIcon icon, MessageButtons buttons) override
    {
        shown.push_back({text, icon, buttons});
        // The answer is Ok whatever buttons the box offers; a test checks the buttons through
        // shown.
        return MessageAnswer::Ok;
    }
};

}  // namespace scholing::test
