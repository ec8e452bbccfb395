/*
 * Turns a script into a list of steps and plays them on a form one at a time. FromText throws at
 * the first line it cannot read, so a script with such a line plays nothing at all; whether a
 * named component exists is only found out when its step runs. Step moves next_ forward and hands
 * the step to Perform, which feeds the form's WindowClient. Answers take a side path: Perform
 * queues them in answers_ and TakeAnswer hands them out in script order, so an answer line must
 * run before the message box that needs it.
 */
#include "forms/Playback.h"

#include "base/Errors.h"
#include "base/FileBytes.h"
#include "base/IniText.h"
#include "base/Windows1252.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/MainMenu.h"
#include "forms/MenuItem.h"
#include "forms/WindowDescription.h"

namespace scholing {

namespace {

// The key a typed character comes from, as a keyboard gives it.
int KeyForCharacter(unsigned char c)
{
    // A letter's virtual key equals the ASCII code of its capital, so 'd' and 'D' both give 0x44;
    // the caller supplies Shift to tell them apart.
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return c;
    switch (c) {
    case ',': return 0xBC;  // VK_OEM_COMMA
    case '-': return 0xBD;  // VK_OEM_MINUS
    case '.': return 0xBE;  // VK_OEM_PERIOD
    default: return 0xE7;   // VK_PACKET: a character without a key of its own
    }
}

}  // namespace

std::optional<std::pair<int, ShiftState>> Playback::ParseKey(const std::string& name)
{
    ShiftState shift;
    std::string rest = name;
    // Strips prefixes until a whole pass finds none, so their order is free: "Alt+Ctrl+F4" and
    // "Ctrl+Alt+F4" give the same result.
    for (bool more = true; more;) {
        more = false;
        for (const char* prefix : {"Shift+", "Ctrl+", "Alt+"}) {
            const std::string p = prefix;
            // The strict comparison of sizes leaves a bare "Ctrl+" whole, so it matches no key
            // name below and is refused.
            if (rest.size() > p.size() && rest.compare(0, p.size(), p) == 0) {
                if (p[0] == 'S') shift.shift = true;
                if (p[0] == 'C') shift.ctrl = true;
                if (p[0] == 'A') shift.alt = true;
                rest = rest.substr(p.size());
                more = true;
            }
        }
    }
    static const std::pair<const char*, int> names[] = {
        {"Enter", Key::Return}, {"Tab", Key::Tab},       {"Escape", Key::Escape}, {"Backspace", Key::Back},
        {"Delete", Key::Delete}, {"Insert", Key::Insert}, {"Up", Key::Up},         {"Down", Key::Down},
        {"Left", Key::Left},     {"Right", Key::Right},   {"Home", Key::Home},     {"End", Key::End},
        {"PageUp", Key::Prior},  {"PageDown", Key::Next}, {"Space", Key::Space},
    };
    for (const auto& [keyName, key] : names)
        if (rest == keyName) return std::make_pair(key, shift);
    // "F1" to "F12", without leading zeros.
    if (rest.size() >= 2 && rest.size() <= 3 && rest[0] == 'F' && rest[1] != '0') {
        // "F12" gives 12 and so Key::F1 + 11; "F13" and "Fx" are refused here.
        int number = 0;
        for (std::size_t i = 1; i < rest.size(); ++i) {
            if (rest[i] < '0' || rest[i] > '9') return std::nullopt;
            number = number * 10 + (rest[i] - '0');
        }
        if (number >= 1 && number <= 12) return std::make_pair(Key::F1 + number - 1, shift);
        return std::nullopt;
    }
    // A lone "F" also ends up here, as the function keys need at least two characters. Both cases
    // of a letter give the same key and neither sets Shift.
    if (rest.size() == 1) {
        const char c = rest[0];
        if (c >= 'a' && c <= 'z') return std::make_pair(c - 'a' + 'A', shift);
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return std::make_pair(static_cast<int>(c), shift);
    }
    return std::nullopt;
}

Playback Playback::FromText(const std::string& script)
{
    Playback playback;
    int lineNumber = 0;
    for (const std::string& raw : SplitLines(WithoutByteOrderMark(script))) {
        ++lineNumber;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const auto space = line.find(' ');
        // Without a blank, space is npos and substr takes the whole line as the command.
        const std::string command = line.substr(0, space);
        // "type" keeps its text as written, blanks included, up to the end of the line; it is
        // read from the line as it stands, since a text of blanks alone trims away.
        const std::size_t end = raw.find(command) + command.size();
        std::string argument;
        if (command == "type") {
            // Only the one blank after the command is dropped: in "  type  ab " end is 6, and the
            // text becomes " ab " with its other blanks kept. A bare "type" is valid and types
            // nothing.
            if (end < raw.size() && raw[end] == ' ') argument = raw.substr(end + 1);
        } else if (space != std::string::npos) {
            argument = Trim(raw.substr(end + 1));
        }
        PlaybackStep step;
        step.line = lineNumber;
        bool valid = true;
        if (command == "key") {
            const auto key = ParseKey(argument);
            valid = key.has_value();
            if (valid) {
                step.kind = PlaybackStep::Kind::Key;
                step.virtualKey = key->first;
                step.shift = key->second;
            }
        } else if (command == "type") {
            step.kind = PlaybackStep::Kind::Type;
            step.text = argument;
        } else if (command == "click") {
            step.kind = PlaybackStep::Kind::Click;
            step.text = argument;
            valid = !argument.empty();
        } else if (command == "answer") {
            step.kind = PlaybackStep::Kind::Answer;
            valid = argument == "OK" || argument == "Cancel";
            // Another word than Cancel also gives Ok here, but valid is then false and the line is
            // refused below.
            step.answer = argument == "Cancel" ? MessageAnswer::Cancel : MessageAnswer::Ok;
        } else if (command == "close") {
            step.kind = PlaybackStep::Kind::Close;
            valid = argument.empty();
        } else if (command == "screenshot" || command == "describe") {
            step.kind = command == "screenshot" ? PlaybackStep::Kind::Screenshot : PlaybackStep::Kind::Describe;
            step.text = argument;
            valid = !argument.empty();
        } else {
            valid = false;
        }
        if (!valid) throw Error("Onbekende regel " + std::to_string(lineNumber) + " in het script: " + line);
        playback.steps_.push_back(std::move(step));
    }
    return playback;
}

Playback Playback::FromFile(const std::string& path)
{
    const FileContent content = ReadFileBytes(path);
    if (!content) throw Error("Kan script " + path + " niet lezen");
    return FromText(content.bytes);
}

bool Playback::Step(Form& form)
{
    if (AtEnd()) return false;
    // next_ moves on before the step is performed: if Perform opens a modal loop that calls Step
    // again, that loop gets the following line and not this one once more. A step that throws
    // counts as used too.
    const PlaybackStep step = steps_[next_++];
    Perform(step, form);
    return true;
}

MessageAnswer Playback::TakeAnswer()
{
    if (answers_.empty()) return MessageAnswer::Ok;
    const MessageAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void Playback::Perform(const PlaybackStep& step, Form& form)
{
    WindowClient& input = form.Input();
    switch (step.kind) {
    case PlaybackStep::Kind::Key:
        input.KeyDown(step.virtualKey, step.shift);
        // A result of 0 means the key types nothing, so only KeyDown and KeyUp are sent.
        if (const unsigned char c = CharacterForKey(step.virtualKey, step.shift)) input.Char(c);
        input.KeyUp(step.virtualKey, step.shift);
        // The system, not the window, turns a real Alt+F4 into the close command.
        if (step.virtualKey == Key::F1 + 3 && step.shift.alt && !step.shift.ctrl)
            input.SystemCommandRequested(SystemCommand::Close);
        break;
    case PlaybackStep::Kind::Type: {
        for (const char32_t codePoint : Utf8ToCodePoints(step.text)) {
            const unsigned char c = CodePointToWindows1252(codePoint);
            // What the host's code page cannot hold goes no further than a beep, as on a keyboard.
            if (c == 0) {
                form.GetApplication().Beep();
                continue;
            }
            const int key = KeyForCharacter(c);
            // Shift is reported for capitals only: 'A' arrives as key 0x41 with Shift, 'a' as the
            // same key without it.
            const ShiftState shift{c >= 'A' && c <= 'Z', false, false};
            input.KeyDown(key, shift);
            input.Char(c);
            input.KeyUp(key, shift);
        }
        break;
    }
    case PlaybackStep::Kind::Click: {
        // The form's own name is compared first; other names are looked up among its components.
        Component* component = step.text == form.Name() ? &form : form.FindComponent(step.text);
        if (!component) throw Error("Onderdeel " + step.text + " bestaat niet");
        // A menu item is clicked through the form's menu, without mouse events.
        if (MenuItem* item = component->AsMenuItem()) {
            if (!form.Menu()) throw Error("Onderdeel " + step.text + " bestaat niet");
            form.Menu()->ClickItem(*item);
            break;
        }
        const Control* control = component->AsControl();
        if (!control) throw Error("Op " + step.text + " kan niet geklikt worden");
        const std::optional<Rect> area = control->ClickArea();
        if (!area) throw Error("Onderdeel " + step.text + " is niet zichtbaar");
        // ClickArea leaves the menu bar out, while the input routines count from above it: a
        // centre of (60, 10) under a bar 20 high is clicked at (60, 30).
        const Point p = area->Center() + Point{0, form.MenuBarHeight()};
        // The move comes first, so that a control that reacts to hovering, such as SpeedButton,
        // sees the pointer before the press.
        input.MouseMove(p, {});
        input.MouseDown(p, MouseButton::Left, {});
        input.MouseUp(p, MouseButton::Left, {});
        break;
    }
    case PlaybackStep::Kind::Answer: answers_.push_back(step.answer); break;
    case PlaybackStep::Kind::Close: input.SystemCommandRequested(SystemCommand::Close); break;
    case PlaybackStep::Kind::Screenshot: form.GetApplication().SaveScreenshot(form, step.text); break;
    case PlaybackStep::Kind::Describe: {
        if (!WriteFileBytes(step.text, DescribeWindow(form))) throw Error("Kan bestand " + step.text + " niet schrijven");
        break;
    }
    }
}

}  // namespace scholing
