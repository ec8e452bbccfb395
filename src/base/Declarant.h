#pragma once
// The declarant whose return a call prepares, as the host numbers it (AangeverNr): 1 the
// taxpayer, 2 the fiscal partner. The AANGEVER fields keep it as one character, so the numbers
// 0 to 9 can be stored. Each of those is taken as it comes (one other than 1 and 2 is named on
// no status bar); a call for a number outside them is refused before its window shows, since
// none of its posts could be stored.

#include <cstdint>
#include <string>

namespace scholing {

namespace Declarant {
inline constexpr std::int32_t Taxpayer = 1;
inline constexpr std::int32_t Partner = 2;
}  // namespace Declarant

// Whether the one-character AANGEVER fields can hold the number.
constexpr bool DeclarantFitsItsField(std::int32_t aangeverNr)
{
    return aangeverNr >= 0 && aangeverNr <= 9;
}

// The message that refuses a call for a number the fields cannot hold, and says why.
std::string DeclarantRefusal(std::int32_t aangeverNr);

}  // namespace scholing
