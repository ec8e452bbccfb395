#pragma once
// A playback script: the input of a modal loop, one line at a time, delivered through the same
// routing as real input. Blank lines and lines starting with '#' are skipped.
//
//   key NAME          Enter Tab Escape Backspace Delete Insert Up Down Left Right Home End
//                     PageUp PageDown F1..F12, a letter or a digit; Shift+ Ctrl+ Alt+ before it
//   type TEXT         every character of TEXT (UTF-8, to the end of the line)
//   click NAME        a mouse click on the named component: control, menu item, page's tab
//   answer OK|Cancel  the answer to the next message box (none waiting: OK)
//   close             the close box
//   screenshot FILE   a PNG of the window as it stands
//   describe FILE     the window as it stands as text (see WindowDescription.h)

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "base/MessageBoxService.h"
#include "forms/Keys.h"

namespace scholing {

class Form;

struct PlaybackStep {
    enum class Kind { Key, Type, Click, Answer, Close, Screenshot, Describe };
    Kind kind = Kind::Key;
    int virtualKey = 0;
    ShiftState shift;
    std::string text;  // type: the text; click: the name; screenshot, describe: the file
    MessageAnswer answer = MessageAnswer::Ok;
    int line = 0;      // in the script, from 1
};

class Playback {
public:
    // Raises Error naming the line for a line it cannot read.
    static Playback FromText(const std::string& script);
    // Raises Error when the file cannot be read.
    static Playback FromFile(const std::string& path);
    // "Ctrl+Delete" -> Delete with Ctrl; nothing for an unknown name.
    static std::optional<std::pair<int, ShiftState>> ParseKey(const std::string& name);

    bool AtEnd() const { return next_ >= steps_.size(); }
    // Carries out the next line on form; returns false when none was left.
    bool Step(Form& form);
    // The waiting answer for a message box; OK when none.
    MessageAnswer TakeAnswer();

    const std::vector<PlaybackStep>& Steps() const { return steps_; }

private:
    void Perform(const PlaybackStep& step, Form& form);

    std::vector<PlaybackStep> steps_;
    std::size_t next_ = 0;
    std::deque<MessageAnswer> answers_;
};

}  // namespace scholing
