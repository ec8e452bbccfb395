// Playback scripts: Playback::FromText held to a reading of its own of every line, as the
// script lines are described to the user.
//
// Properties: a script (after a byte-order mark) is either read whole or refused with
// "Onbekende regel N in het script: LINE" for its first line that is no script line, never both
// and never with another error; blank and '#' lines give no step, every other line exactly
// one, numbered by its line; a key line is Shift+, Ctrl+ and Alt+ in any order before one key
// name; type keeps every character after the one blank behind it; the other arguments are
// trimmed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Property.h"
#include "base/Errors.h"
#include "base/FileBytes.h"
#include "base/IniText.h"
#include "forms/Playback.h"

namespace scholing {

namespace {

using Kind = PlaybackStep::Kind;

std::optional<int> KeyNamed(const std::string& name)
{
    static const std::pair<const char*, int> names[] = {
        {"Enter", Key::Return},  {"Tab", Key::Tab},        {"Escape", Key::Escape}, {"Backspace", Key::Back},
        {"Delete", Key::Delete}, {"Insert", Key::Insert},  {"Up", Key::Up},         {"Down", Key::Down},
        {"Left", Key::Left},     {"Right", Key::Right},    {"Home", Key::Home},     {"End", Key::End},
        {"PageUp", Key::Prior},  {"PageDown", Key::Next},  {"Space", Key::Space},
    };
    for (const auto& [keyName, key] : names)
        if (name == keyName) return key;
    for (int n = 1; n <= 12; ++n)
        if (name == "F" + std::to_string(n)) return Key::F1 + n - 1;
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return name[0] - 'a' + 'A';
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) return name[0];
    return std::nullopt;
}

std::optional<PlaybackStep> KeyStep(std::string argument)
{
    PlaybackStep step;
    for (bool more = true; more;) {
        more = false;
        for (const std::string modifier : {"Shift+", "Ctrl+", "Alt+"}) {
            if (argument.starts_with(modifier) && argument.size() > modifier.size()) {
                (modifier[0] == 'S' ? step.shift.shift : modifier[0] == 'C' ? step.shift.ctrl : step.shift.alt) = true;
                argument.erase(0, modifier.size());
                more = true;
            }
        }
    }
    const auto key = KeyNamed(argument);
    if (!key) return std::nullopt;
    step.virtualKey = *key;
    return step;
}

PlaybackStep MakeStep(Kind kind, const std::string& text = "", MessageAnswer answer = MessageAnswer::Ok)
{
    PlaybackStep step;
    step.kind = kind;
    step.text = text;
    step.answer = answer;
    return step;
}

// What one line of a script means: nothing for a line without a step, a step, or a refusal.
struct ExpectedLine {
    bool skipped = false;
    std::optional<PlaybackStep> step;
};

ExpectedLine Expected(const std::string& raw)
{
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') return {true, std::nullopt};
    const std::string command = line.substr(0, line.find(' '));
    const std::size_t start = raw.find_first_not_of(" \t\r\n") + command.size();
    const std::string typed = start < raw.size() && raw[start] == ' ' ? raw.substr(start + 1) : "";
    const std::string argument = Trim(typed);

    std::optional<PlaybackStep> step;
    if (command == "key") {
        step = KeyStep(argument);
    } else if (command == "type") {
        step = MakeStep(Kind::Type, typed);
    } else if (command == "answer" && (argument == "OK" || argument == "Cancel")) {
        step = MakeStep(Kind::Answer, "", argument == "OK" ? MessageAnswer::Ok : MessageAnswer::Cancel);
    } else if (command == "close" && argument.empty()) {
        step = MakeStep(Kind::Close);
    } else if (!argument.empty()) {
        if (command == "click") step = MakeStep(Kind::Click, argument);
        if (command == "screenshot") step = MakeStep(Kind::Screenshot, argument);
        if (command == "describe") step = MakeStep(Kind::Describe, argument);
    }
    return {false, step};
}

bool SameStep(const PlaybackStep& a, const PlaybackStep& b)
{
    return a.kind == b.kind && a.virtualKey == b.virtualKey && a.shift == b.shift && a.text == b.text && a.answer == b.answer;
}

}  // namespace

}  // namespace scholing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace scholing;
    const std::string script(reinterpret_cast<const char*>(data), size);

    std::vector<PlaybackStep> expected;
    std::optional<std::size_t> refusedLine;  // from 1
    std::string refusedText;
    std::size_t refusedOffset = 0;
    // A byte-order mark before the first line is no part of it.
    const std::size_t start = script.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    const std::vector<std::string> lines = SplitLines(script.substr(start));
    for (std::size_t i = 0, offset = start; i < lines.size() && !refusedLine; offset = script.find('\n', offset) + 1, ++i) {
        const ExpectedLine line = Expected(lines[i]);
        if (line.skipped) continue;
        if (!line.step) {
            refusedLine = i + 1;
            refusedText = Trim(lines[i]);
            refusedOffset = offset;
            continue;
        }
        expected.push_back(*line.step);
        expected.back().line = static_cast<int>(i + 1);
    }

    try {
        const Playback playback = Playback::FromText(script);
        Require(!refusedLine, "a script with a line that is no script line is read", script);
        const auto& steps = playback.Steps();
        Require(steps.size() == expected.size(), "the script does not give one step for each line", script);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            Require(SameStep(steps[i], expected[i]), "a line gives another step", script);
            Require(steps[i].line == expected[i].line, "a step does not carry its line's number", script);
        }
    } catch (const Error& error) {
        Require(IsExactly<Error>(error), "a script is refused with another kind of error", script);
        Require(refusedLine.has_value(), "a script of script lines only is refused", script);
        Require(error.what() == AsWhat("Onbekende regel " + std::to_string(*refusedLine) + " in het script: " + refusedText),
                "a refusal does not name the first line that is no script line", script);
        try {
            Playback::FromText(script.substr(0, refusedOffset));
        } catch (const Error&) {
            Require(false, "the lines before a refused line are not read", script);
        }
    }
    return 0;
}
