#pragma once
// A data module of its own on a fresh household: taxpayer 7, the call for declarant 1, the
// totals up to date, every window hook recorded.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "DataModule/HouseholdDatabase.h"
#include "DataModule/Recorders.h"
#include "DataModule/TDataModule1.h"
#include "DataModule/TotalsUpToDate.h"
#include "base/CallValues.h"
#include "base/Currency.h"

namespace scholing {

inline void PrintTo(const Currency& value, std::ostream* out)
{
    *out << value.Count() << " counts";
}

inline Currency Euros(double euros)
{
    return Currency::FromDouble(euros);
}

// A field's value, nothing for null.
inline std::optional<Currency> ValueOf(const Field& field)
{
    if (field.IsNull()) return std::nullopt;
    return field.AsCurrency();
}

class DataModuleFixture : public ::testing::Test {
protected:
    static constexpr int TaxpayerId = 7;

    DataModuleFixture()
    {
        TotalsUpToDate() = true;
        CurrentCallValues() = CallValues{};
        CurrentCallValues().aangeverNr = 1;
        CurrentCallValues().belastingplichtigeId = TaxpayerId;
        dm.SetHooks({&grid, &expenseStatus, &shareStatus, &infoText});
        db.AddTaxpayer(TaxpayerId);
    }

    HouseholdDatabase db;
    RecordingMessages messages;
    RecordingGrid grid;
    RecordingStatus expenseStatus;
    RecordingStatus shareStatus;
    RecordingInfoText infoText;
    TDataModule1 dm{messages};
};

}  // namespace scholing
