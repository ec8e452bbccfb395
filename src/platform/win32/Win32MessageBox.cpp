#include "platform/win32/Win32MessageBox.h"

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

}  // namespace

MessageAnswer ShowWin32MessageBox(HWND owner, const std::string& caption, const std::string& text, MessageIcon icon,
                                  MessageButtons buttons)
{
    UINT style = MessageBoxStyle(icon, buttons);
    // Without an owner the box still keeps every window of this thread from input.
    if (!owner) style |= MB_TASKMODAL;
    const int answer =
        MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), style);
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    return answer == IDOK ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

}  // namespace scholing
