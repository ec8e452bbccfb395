#pragma once
// Generated input for the fields a user types into: numbers in every form, overlong texts,
// control characters, SQL text, euro signs, 70 and 71 characters, invalid UTF-8; and the rule
// by which the store reads a typed amount, to tell what a text should become.

#include <random>
#include <string>

namespace scholing {

class GeneratedText {
public:
    explicit GeneratedText(unsigned seed) : random_(seed) {}

    // UTF-8 or not: one of the texts above.
    std::string Next();

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    std::mt19937 random_;
};

// The amount a typed text stands for, by the rule the store documents: blanks around it, a
// sign, digits with one decimal comma, an exponent; at most 999,999,999 either way. False for
// a text that is no amount or a larger one.
bool ReadsAsAmount(const std::string& text, double& value);

// The suite's one figure for what users type into the window and scripts play into it.
inline constexpr char TypedInputFigure[] =
    "texts typed or pasted into the partner's share and the double-threshold answer, and invalid UTF-8 and "
    "characters outside Windows-1252 played into every field, through the window: dropped by the key filter or "
    "with a beep, refused with a clear message or stored as they read, nothing else changed";

// The bytes of a text in hexadecimal, for a failure message that must show every byte.
std::string Hex(const std::string& text);

}  // namespace scholing
