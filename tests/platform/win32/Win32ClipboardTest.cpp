// The clipboard of the Windows backend is the system's: text that another program put there as
// CF_UNICODETEXT an edit of ours pastes, and what an edit of ours copies another program reads.

#include <gtest/gtest.h>

#include <cstring>

#include "forms/Application.h"
#include "forms/Edit.h"
#include "forms/Form.h"
#include "platform/win32/Win32TestSupport.h"

namespace scholing {
namespace {

using test::KeyboardInput;
using test::PumpUntilIdle;

constexpr ShiftState WithShift{true, false, false};
constexpr ShiftState WithCtrl{false, true, false};

// Plays both sides of the clipboard: the form and its edit on the real backend, driven by key
// presses, and a message-only window in whose name the test opens the clipboard as the other
// program.
class Win32ClipboardTest : public ::testing::Test {
protected:
    Win32ClipboardTest()
        : form(application.CreateForm<Form>("Form1")),
          edit(form.Make<Edit>(&form, "Edit1")),
          other(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr))
    {
    }
    ~Win32ClipboardTest() override { DestroyWindow(other); }

    void ShowAndFocus()
    {
        form.SetClientSize(300, 100);
        edit.SetBounds(10, 10, 200, 21);
        form.ShowForm();
        ASSERT_TRUE(PumpUntilIdle(backend));
        // Key presses go to whichever window is in the foreground. If that isn't the form, they
        // would end up in another program.
        ASSERT_EQ(GetForegroundWindow(), reinterpret_cast<HWND>(form.Native().Handle()));
        edit.SetFocus();
    }
    void Press(int key, ShiftState shift)
    {
        ASSERT_TRUE(KeyboardInput().Press(key, shift).Send());
        // Lets the edit handle the keys before the test looks at its text or at the clipboard.
        ASSERT_TRUE(PumpUntilIdle(backend));
    }

    // The other program's side, through the Windows API alone.
    bool Put(const std::wstring& text) const
    {
        // The format needs a closing zero, so one more character is counted: 5 characters take 6 *
        // 2 = 12 bytes.
        const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
        // SetClipboardData requires movable memory, which must be locked to get an address to
        // write to.
        const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (!memory) return false;
        std::memcpy(GlobalLock(memory), text.c_str(), bytes);
        GlobalUnlock(memory);
        if (!OpenClipboard(other)) return false;
        // Emptying comes first, as it makes this window the clipboard's owner. Once the data is
        // set, the memory belongs to the system and must not be freed here.
        const bool put = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory);
        CloseClipboard();
        return put;
    }
    std::wstring Read() const
    {
        if (!OpenClipboard(other)) return L"(not opened)";
        std::wstring text;
        if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            // Copied while the memory is locked and the clipboard open, because the handle stays
            // the clipboard's. Without text on the clipboard the result is empty.
            text = static_cast<const wchar_t*>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
        return text;
    }

    // The order matters: the application is built on the backend, and the form and the edit are
    // references to what is made through it.
    Win32Backend backend;
    Application application{backend};
    Form& form;
    Edit& edit;
    HWND other;
};

TEST_F(Win32ClipboardTest, TextAnotherProgramPutOnTheClipboardIsPasted)
{
    ShowAndFocus();
    ASSERT_TRUE(Put(L"Cursus één € 12"));
    Press('V', WithCtrl);
    EXPECT_EQ(edit.Text(), "Cursus één € 12");
    ASSERT_TRUE(Put(L"Ωmega"));
    // With everything selected, even a partly accepted paste would replace the old text, so an
    // unchanged text proves the refusal.
    edit.SelectAll();
    Press(VK_INSERT, WithShift);
    EXPECT_EQ(edit.Text(), "Cursus één € 12") << "outside the code page: refused whole";
}

TEST_F(Win32ClipboardTest, WhatAnEditCopiesOrCutsAnotherProgramReads)
{
    ShowAndFocus();
    edit.SetText("Reiskosten één");
    edit.SelectAll();
    Press(VK_INSERT, WithCtrl);
    EXPECT_EQ(Read(), L"Reiskosten één");
    // Selects the first four characters, "Reis". The cut puts them on the clipboard in place of
    // the earlier copy and leaves the rest.
    edit.SetSelection(0, 4);
    Press(VK_DELETE, WithShift);
    EXPECT_EQ(Read(), L"Reis");
    EXPECT_EQ(edit.Text(), "kosten één");
}

}  // namespace
}  // namespace scholing
