#include "platform/win32/Win32MessageBox.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "forms/WindowNode.h"
#include "platform/win32/Win32Accessible.h"
#include "platform/win32/WideText.h"

namespace scholing {

namespace {

UINT MessageBoxStyle(MessageIcon icon, MessageButtons buttons)
{
    UINT style = buttons == MessageButtons::OkCancel ? MB_OKCANCEL : MB_OK;
    switch (icon) {
    case MessageIcon::Error: style |= MB_ICONERROR; break;
    case MessageIcon::Warning: style |= MB_ICONWARNING; break;
    case MessageIcon::Question: style |= MB_ICONQUESTION; break;
    case MessageIcon::Information: style |= MB_ICONINFORMATION; break;
    }
    return style;
}

std::string WindowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Utf8FromWide(text);
}

// The "&" of a button's access key is no part of what it says.
std::string WithoutAccessKey(const std::string& text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        plain += text[i];
    }
    return plain;
}

// The box as the system built it, as a tree of nodes: the dialog, its texts and its buttons,
// each child window's node numbered by its place among them.
class MessageBoxTree {
public:
    explicit MessageBoxTree(HWND box) : box_(box) {}

    WindowNode Describe() const
    {
        RECT client{};
        GetClientRect(box_, &client);
        WindowNode root;
        root.role = NodeRole::Dialog;
        root.label = WindowText(box_);
        root.bounds = FromRECT(client);
        int id = 0;
        for (HWND child = GetWindow(box_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            ++id;
            if (!IsWindowVisible(child)) continue;
            wchar_t className[16] = {};
            GetClassNameW(child, className, 16);
            const std::wstring kind = className;
            const std::string text = WindowText(child);
            if (kind != L"Button" && (kind != L"Static" || text.empty())) continue;  // the icon
            WindowNode node;
            node.id = id;
            node.role = kind == L"Button" ? NodeRole::Button : NodeRole::Label;
            node.label = WithoutAccessKey(text);
            if (node.role == NodeRole::Button) {
                node.action = NodeAction::Press;
                node.states.focusable = true;
                node.states.focused = GetFocus() == child;
            }
            RECT bounds{};
            GetWindowRect(child, &bounds);
            MapWindowPoints(nullptr, box_, reinterpret_cast<POINT*>(&bounds), 2);
            node.bounds = FromRECT(bounds);
            root.children.push_back(std::move(node));
        }
        return root;
    }

    // The child window of a node's id.
    HWND Child(int id) const
    {
        HWND child = GetWindow(box_, GW_CHILD);
        for (int place = 1; child && place < id; ++place) child = GetWindow(child, GW_HWNDNEXT);
        return child;
    }

private:
    HWND box_;
};

// The box of this thread being shown, told to assistive technology: the system's box answers
// with a tree of its own on some systems only, so it answers with ours everywhere.
struct AnnouncedBox {
    HHOOK hook = nullptr;
    HWND box = nullptr;
    WNDPROC systemProcedure = nullptr;
    std::unique_ptr<MessageBoxTree> tree;
    std::unique_ptr<Win32Accessible> accessible;
};

thread_local AnnouncedBox* announced = nullptr;  // of the box this thread shows now
constexpr wchar_t AnnouncedBoxProperty[] = L"Scholing.AnnouncedBox";
constexpr UINT AnnounceFocusMessage = WM_APP + 2;

LRESULT CALLBACK AnnouncedBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    // By the window's own property: a box a painting error brings up meanwhile has its own.
    AnnouncedBox& state = *static_cast<AnnouncedBox*>(GetPropW(window, AnnouncedBoxProperty));
    const WNDPROC system = state.systemProcedure;
    if (message == WM_GETOBJECT) {
        if (const std::optional<LRESULT> answer = state.accessible->Answer(wParam, lParam)) return *answer;
    } else if (message == Win32Accessible::DefaultActionMessage) {
        if (const HWND button = state.tree->Child(static_cast<int>(wParam)))
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
        return 0;
    } else if (message == AnnounceFocusMessage) {
        for (const WindowNode& node : state.tree->Describe().children)
            if (node.states.focused)
                NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, Win32Accessible::ChildIdBase + node.id);
        return 0;
    } else if (message == WM_DESTROY) {
        NotifyWinEvent(EVENT_SYSTEM_DIALOGEND, window, OBJID_CLIENT, CHILDID_SELF);
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system));
        RemovePropW(window, AnnouncedBoxProperty);
        state.accessible.reset();
        state.box = nullptr;
    }
    return CallWindowProcW(system, window, message, wParam, lParam);
}

// Takes over the box once it is built and comes up, and announces it with the button that gets
// the focus.
LRESULT CALLBACK WatchForBox(int code, WPARAM wParam, LPARAM lParam) noexcept
{
    AnnouncedBox& state = *announced;
    const auto window = reinterpret_cast<HWND>(wParam);
    wchar_t className[8] = {};
    if (code == HCBT_ACTIVATE && !state.box && GetClassNameW(window, className, 8) && std::wstring(className) == L"#32770") {
        try {
            state.tree = std::make_unique<MessageBoxTree>(window);
            MessageBoxTree* tree = state.tree.get();
            state.accessible = std::make_unique<Win32Accessible>(window, [tree] { return tree->Describe(); });
            state.box = window;
            SetPropW(window, AnnouncedBoxProperty, &state);
            state.systemProcedure = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AnnouncedBoxProcedure)));
            NotifyWinEvent(EVENT_SYSTEM_DIALOGSTART, window, OBJID_CLIENT, CHILDID_SELF);
            // The box gives a button the focus only after it has come up.
            PostMessageW(window, AnnounceFocusMessage, 0, 0);
        } catch (...) {
            // The box shows all the same, as the system gives it.
        }
    }
    return CallNextHookEx(state.hook, code, wParam, lParam);
}

}  // namespace

MessageAnswer ShowWin32MessageBox(HWND owner, const std::string& caption, const std::string& text, MessageIcon icon,
                                  MessageButtons buttons)
{
    UINT style = MessageBoxStyle(icon, buttons);
    // Without an owner the box still keeps every window of this thread from input.
    if (!owner) style |= MB_TASKMODAL;
    AnnouncedBox state;
    AnnouncedBox* const outer = std::exchange(announced, &state);
    state.hook = SetWindowsHookExW(WH_CBT, WatchForBox, nullptr, GetCurrentThreadId());
    const int answer =
        MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), style);
    if (state.hook) UnhookWindowsHookEx(state.hook);
    announced = outer;
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    return answer == IDOK ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

}  // namespace scholing
