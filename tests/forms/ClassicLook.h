#pragma once
// What the classic look asks of the test form's pixels, whichever surface painted them: the
// active tab raised and joined to its page, the others parted from it by the page's edge; and
// the texts of a status bar on one line, the owner-drawn ones and the plain one alike.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "forms/TestForm.h"

namespace scholing::test {

// The colour of a point of the form's surface, the menu bar included.
using SurfacePixel = std::function<Color(Point)>;

// A point of a control on the form's surface.
inline Point OnSurface(const TestForm& ui, const Control& control, Point p)
{
    return control.ToForm(p) + Point{0, ui.form.MenuBarHeight()};
}

// For the page shown now.
inline void ExpectTheActiveTabJoinsItsPage(const TestForm& ui, const SurfacePixel& pixel)
{
    constexpr Color Black{0, 0, 0};
    constexpr Color White{255, 255, 255};
    const PageControl& pages = ui.pages;
    const Color face = pages.GetColor();
    const int edge = pages.PageRect().bottom + 1;  // the outer line of the page's edge
    const int bottom = pages.Height();
    for (int i = 0; i < pages.PageCount(); ++i) {
        const Rect tab = pages.TabRect(i);
        const int x = tab.Center().x;
        const struct {
            Point at;
            Color color;
            const char* what;
        } inactive[] = {{{x, edge}, Black, "the page's edge above it"},
                        {{x, tab.bottom - 1}, Black, "its own bottom edge"},
                        {{x, bottom - 1}, face, "nothing below it"}},
          active[] = {{{x, edge}, face, "no edge between it and its page"},
                      {{x, edge - 1}, face, "no inner edge either"},
                      {{x, bottom - 1}, Black, "two pixels lower than the others"},
                      {{tab.left - 2, tab.top + 4}, White, "two pixels wider on the left"},
                      {{tab.right + 1, tab.top + 4}, Black, "and on the right"}};
        const bool isActive = i == pages.ActivePageIndex();
        const auto check = [&](const auto& cases) {
            for (const auto& c : cases)
                EXPECT_EQ(pixel(OnSurface(ui, pages, c.at)), c.color)
                    << pages.Page(i).Caption() << (isActive ? " (active): " : ": ") << c.what;
        };
        if (isActive) {
            check(active);
        } else {
            check(inactive);
        }
    }
}

// The top row of dark pixels inside a panel of the bar; none when the panel shows no text.
inline std::optional<int> TextTop(const TestForm& ui, const StatusBar& bar, int panel, const SurfacePixel& pixel)
{
    const Rect rect = bar.PanelRect(panel);
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const Color c = pixel(OnSurface(ui, bar, {x, y}));
            if (c.red < 100 && c.green < 100 && c.blue < 100) return y;
        }
    }
    return std::nullopt;
}

// For the lines page, whose bar shows "Bladeren" as text and " Bel.plichtige" owner-drawn.
inline void ExpectTheStatusTextsStandOnOneLine(const TestForm& ui, const SurfacePixel& pixel)
{
    const std::optional<int> text = TextTop(ui, ui.statusBar, 0, pixel);
    const std::optional<int> drawn = TextTop(ui, ui.statusBar, 1, pixel);
    ASSERT_TRUE(text && drawn) << "both panels show their text";
    EXPECT_EQ(*text, *drawn) << "the text panel's letters start where the owner-drawn panel's do";
}

}  // namespace scholing::test
