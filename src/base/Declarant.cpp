/*
 * Builds the refusal from the number given and the Taxpayer and Partner constants, so the examples
 * in the text follow those constants.
 */
#include "base/Declarant.h"

namespace scholing {

std::string DeclarantRefusal(std::int32_t aangeverNr)
{
    return "Aangevernummer " + std::to_string(aangeverNr) +
           " is ongeldig: het wordt als één teken opgeslagen, dus verwacht wordt een cijfer van 0 tot en met 9, "
           "zoals " + std::to_string(Declarant::Taxpayer) + " (belastingplichtige) of " +
           std::to_string(Declarant::Partner) + " (partner). Er is niets gewijzigd.";
}

}  // namespace scholing
