#pragma once
// The main window on the headless backend over a temporary household database, driven as a
// user would drive it.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DataModule/HouseholdDatabase.h"
#include "DataModule/TDataModule1.h"
#include "Hoofd/ResourceFile.h"
#include "Hoofd/TFrm_Hoofd.h"
#include "base/CallValues.h"
#include "environment/EnvironmentDoubles.h"
#include "forms/Application.h"
#include "platform/headless/HeadlessBackend.h"

namespace scholing {

// One call's window on its own household, for tests and for the reliability suite's runs.
class HoofdSession {
public:
    static constexpr std::uintptr_t HostWindow = 0x4711;

    HoofdSession() { session.SetAliasFile(HouseholdDatabase::AliasFile()); }
    // The household in a folder under householdParent.
    explicit HoofdSession(const std::filesystem::path& householdParent) : household(householdParent)
    {
        session.SetAliasFile(HouseholdDatabase::AliasFile());
    }
    HoofdSession(const HoofdSession&) = delete;
    HoofdSession& operator=(const HoofdSession&) = delete;
    ~HoofdSession()
    {
        window.reset();
        dataModule.CloseTables();
    }

    // The steps of a host call up to the modal show: the window created, then given this
    // call's values.
    TFrm_Hoofd& Create(int aangeverNr = 1, int id = 1, Point pinned = {0, 0})
    {
        window = std::make_unique<TFrm_Hoofd>(application, dataModule, surroundings);
        window->Created();
        window->SetCallValues(CallValues{aangeverNr, id, HostWindow, pinned.x, pinned.y});
        return *window;
    }
    TFrm_Hoofd& Open(int aangeverNr = 1, int id = 1, Point pinned = {0, 0})
    {
        Create(aangeverNr, id, pinned);
        window->ShowForm();
        return *window;
    }

    HeadlessWindow& Native() { return *backend.Windows().back(); }
    void Key(int virtualKey, ShiftState shift = {}) { Native().SendKey(virtualKey, shift); }
    void Type(const std::string& text)
    {
        for (char c : text) Native().SendChar(static_cast<unsigned char>(c));
    }
    void Click(const Control& control)
    {
        const Point p = control.FormRect().Center();
        Native().Click({p.x, p.y + window->MenuBarHeight()});
    }
    void ClickTab(const TabSheet& page)
    {
        const Point p = page.TabFormRect().Center();
        Native().Click({p.x, p.y + window->MenuBarHeight()});
    }
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : backend.MessageBoxes()) texts.push_back(box.text);
        return texts;
    }

    HouseholdDatabase household;
    HeadlessBackend backend{{1024, 768}};
    Application application{backend};
    Session session;
    TDataModule1 dataModule{application, session};
    test::FakeSettingsStore settings;
    test::RecordingShell shell;
    HoofdSurroundings surroundings{settings, shell, ReadResourceFile};
    std::unique_ptr<TFrm_Hoofd> window;
};

class HoofdFixture : public ::testing::Test, public HoofdSession {};

inline constexpr char DoubleThresholdWarning[] =
    "Let op: U heeft de vraag over toepassing dubbele drempel nog NIET ingevuld.";

}  // namespace scholing
