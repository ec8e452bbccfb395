#pragma once
// What the tests of the Windows backend share: a window client that writes down every call,
// real input through the system's keyboard and mouse queue, pumping of the message queue with
// a bounded wait, and a user who answers the system's message boxes.

#include <functional>
#include <string>
#include <vector>

#include "forms/Canvas.h"
#include "forms/ShiftText.h"
#include "forms/WindowClient.h"
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Backend.h"
#include "platform/win32/WideText.h"

namespace scholing::test {

inline const char* Describe(MouseButton button)
{
    switch (button) {
    case MouseButton::Left: return "Left";
    case MouseButton::Right: return "Right";
    case MouseButton::Middle: return "Middle";
    }
    return "";
}

inline const char* Describe(SystemCommand command)
{
    switch (command) {
    case SystemCommand::Close: return "Close";
    case SystemCommand::SystemMenu: return "SystemMenu";
    case SystemCommand::Move: return "Move";
    case SystemCommand::ContextHelp: return "ContextHelp";
    case SystemCommand::MenuKey: return "MenuKey";
    }
    return "";
}

// Writes every call down as one line ("KeyDown 9 Shift", "Char 97", "Command Close").
class RecordingClient : public WindowClient {
public:
    void Paint(Canvas& canvas, const Rect& dirty) override
    {
        Log("Paint " + std::to_string(dirty.left) + "," + std::to_string(dirty.top) + "," +
            std::to_string(dirty.right) + "," + std::to_string(dirty.bottom));
        if (painter) painter(canvas, dirty);
    }
    void KeyDown(int virtualKey, ShiftState shift) override
    {
        Log("KeyDown " + std::to_string(virtualKey) + Describe(shift));
        if (onKeyDown) onKeyDown(virtualKey);
    }
    void KeyUp(int virtualKey, ShiftState shift) override
    {
        Log("KeyUp " + std::to_string(virtualKey) + Describe(shift));
    }
    void Char(unsigned char character) override { Log("Char " + std::to_string(character)); }
    void MouseDown(Point p, MouseButton button, ShiftState shift) override
    {
        Log("MouseDown " + Where(p) + " " + Describe(button) + Describe(shift));
    }
    void MouseUp(Point p, MouseButton button, ShiftState shift) override
    {
        Log("MouseUp " + Where(p) + " " + Describe(button) + Describe(shift));
    }
    void MouseMove(Point p, ShiftState shift) override { Log("MouseMove " + Where(p) + Describe(shift)); }
    void MouseLeave() override { Log("MouseLeave"); }
    void Activated() override { Log("Activated"); }
    void Deactivated() override { Log("Deactivated"); }
    void Moved(Point topLeft) override { Log("Moved " + Where(topLeft)); }
    void Resized(Size surface) override
    {
        Log("Resized " + std::to_string(surface.width) + "x" + std::to_string(surface.height));
    }
    bool SystemCommandRequested(SystemCommand command) override
    {
        Log(std::string("Command ") + Describe(command));
        return allowCommands;
    }

    // The calls whose line starts with prefix, in order.
    std::vector<std::string> Calls(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const auto& line : log)
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }
    bool Has(const std::string& line) const
    {
        for (const auto& entry : log)
            if (entry == line) return true;
        return false;
    }

    std::vector<std::string> log;
    std::function<void(Canvas&, const Rect&)> painter;
    std::function<void(int)> onKeyDown;
    bool allowCommands = false;

private:
    static std::string Where(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    void Log(std::string line) { log.push_back(std::move(line)); }
};

// Delivers what the queue holds until done() holds; false when it still does not after about
// two seconds.
inline bool PumpUntil(Backend& backend, const std::function<bool()>& done)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > 2000) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        backend.ProcessEvents(false);
    }
    return true;
}

// Delivers everything the queue holds, the input that follows from it included.
inline bool PumpUntilIdle(Backend& backend)
{
    return PumpUntil(backend, [] { return HIWORD(GetQueueStatus(QS_ALLINPUT)) == 0; });
}

// Input as the keyboard driver gives it: key down and up, modifiers held around the key. The
// foreground window receives it.
class KeyboardInput {
public:
    KeyboardInput& Press(int virtualKey, ShiftState shift = {})
    {
        if (shift.ctrl) Key(VK_CONTROL, false);
        if (shift.shift) Key(VK_SHIFT, false);
        if (shift.alt) Key(VK_MENU, false);
        Key(virtualKey, false);
        Key(virtualKey, true);
        if (shift.alt) Key(VK_MENU, true);
        if (shift.shift) Key(VK_SHIFT, true);
        if (shift.ctrl) Key(VK_CONTROL, true);
        return *this;
    }
    // Characters no key stands for, as an input method types them.
    KeyboardInput& Type(const std::string& utf8)
    {
        for (const wchar_t unit : WideFromUtf8(utf8)) {
            for (const bool up : {false, true}) {
                INPUT input{};
                input.type = INPUT_KEYBOARD;
                input.ki.wScan = unit;
                input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
                inputs_.push_back(input);
            }
        }
        return *this;
    }
    bool Send()
    {
        const UINT sent = SendInput(static_cast<UINT>(inputs_.size()), inputs_.data(), sizeof(INPUT));
        const bool all = sent == inputs_.size();
        inputs_.clear();
        return all;
    }

private:
    void Key(int virtualKey, bool up)
    {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = static_cast<WORD>(virtualKey);
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs_.push_back(input);
    }

    std::vector<INPUT> inputs_;
};

// A left click through the mouse driver at a point of window's client area.
inline bool ClickAt(HWND window, Point clientPoint)
{
    POINT screen{clientPoint.x, clientPoint.y};
    ClientToScreen(window, &screen);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3]{};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = static_cast<LONG>((screen.x * 65536LL + width / 2) / width);
        input.mi.dy = static_cast<LONG>((screen.y * 65536LL + height / 2) / height);
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    }
    inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    return SendInput(3, inputs, sizeof(INPUT)) == 3;
}

// What a user saw of a message box of the system, and answered.
struct SeenMessageBox {
    std::string caption;
    std::string text;
    HWND owner = nullptr;
    bool cancelButton = false;
    bool ownerEnabled = true;  // whether the owner took input while the box was open
};

// Answers the system's message boxes of this thread with a click on a button, in the order
// given (IDOK, IDCANCEL), and writes down what each showed. Works from a timer, which the
// box's own message loop runs.
class MessageBoxUser {
public:
    explicit MessageBoxUser(std::vector<int> buttons) : buttons_(std::move(buttons))
    {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 20, &MessageBoxUser::Look);
    }
    MessageBoxUser(const MessageBoxUser&) = delete;
    MessageBoxUser& operator=(const MessageBoxUser&) = delete;
    ~MessageBoxUser()
    {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }

    const std::vector<SeenMessageBox>& Seen() const { return seen_; }

private:
    static std::string ClassOf(HWND window)
    {
        wchar_t name[64]{};
        GetClassNameW(window, name, 64);
        return Utf8FromWide(name);
    }
    static std::string TextOf(HWND window)
    {
        wchar_t text[1024]{};
        GetWindowTextW(window, text, 1024);
        return Utf8FromWide(text);
    }
    static BOOL CALLBACK FindBox(HWND window, LPARAM found)
    {
        if (IsWindowVisible(window) && ClassOf(window) == "#32770") {
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        }
        return TRUE;
    }
    static BOOL CALLBACK FindText(HWND child, LPARAM seen)
    {
        auto& box = *reinterpret_cast<SeenMessageBox*>(seen);
        const std::string text = TextOf(child);
        if (ClassOf(child) == "Static" && text.size() > box.text.size()) box.text = text;
        return TRUE;
    }
    static void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD)
    {
        MessageBoxUser* self = current_;
        HWND box = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), &FindBox, reinterpret_cast<LPARAM>(&box));
        if (!self || !box || self->answered_ >= self->buttons_.size()) return;
        SeenMessageBox seen;
        seen.caption = TextOf(box);
        seen.owner = GetWindow(box, GW_OWNER);
        seen.ownerEnabled = seen.owner && IsWindowEnabled(seen.owner);
        seen.cancelButton = GetDlgItem(box, IDCANCEL) != nullptr;
        EnumChildWindows(box, &FindText, reinterpret_cast<LPARAM>(&seen));
        self->seen_.push_back(seen);
        SendMessageW(GetDlgItem(box, self->buttons_[self->answered_++]), BM_CLICK, 0, 0);
    }

    static inline MessageBoxUser* current_ = nullptr;
    std::vector<int> buttons_;
    std::size_t answered_ = 0;
    std::vector<SeenMessageBox> seen_;
    UINT_PTR timer_ = 0;
};

}  // namespace scholing::test
