#pragma once
// The deductible study expenses from the six category totals and the two general answers.
// Guarantees: every sum and difference is exact on Currency counts; the total is never below
// 0 and never above the maximum that applies; each share is computed in extended precision
// (64-bit mantissa) in one fixed order and rounded to the nearest count, halves to even, so the
// two shares may differ from the total by one count. A share outside the Currency range raises
// IntegerOverflowError.

#include <optional>
#include <string>

#include "base/Currency.h"
#include "base/FormatSettings.h"

namespace scholing {

struct DeductionInputs {
    Currency cat1;  // SCHOOL_CAT1: taxpayer's expenses
    Currency cat2;  // SCHOOL_CAT2: taxpayer's expenses in the standard study period
    Currency cat5;  // SCHOOL_CAT3: partner's expenses in the standard study period
    Currency cat4;  // SCHOOL_CAT4: partner's expenses
    Currency cat6;  // SCHOOL_CAT6: taxpayer's reimbursements
    Currency cat7;  // SCHOOL_CAT7: partner's reimbursements
    std::string dubbeleDrempel;  // "J", "N" or anything else (unanswered)
    Currency aandeelPartner;     // partner's share in percent
};

struct DeductionResult {
    std::optional<Currency> studieDrempel;  // CALC_STUDIEDREMPEL: none while unanswered
    Currency vergoeding;                    // Calc_Vergoeding
    Currency drempel;                       // CALC_DREMPEL: gross expenses
    Currency totaal;                        // CALC_TOTAAL
    Currency deelBelpl;                     // CALC_DEELBELPL
    Currency deelPartner;                   // CALC_DEELPARTNER
};

DeductionResult ComputeDeduction(const DeductionInputs& inputs);

// The text of RichEdit1 under these format settings: the threshold and the maximum.
std::string DeductionInfoText(const FormatSettings& settings);

}  // namespace scholing
