#pragma once
// A data module of its own on a fresh household: taxpayer 7, the call for declarant 1, every
// event recorded.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "DataModule/HouseholdDatabase.h"
#include "DataModule/Recorders.h"
#include "DataModule/TDataModule1.h"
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
        session.SetAliasFile(HouseholdDatabase::AliasFile());
        events.Bind(dm);
        db.AddTaxpayer(TaxpayerId);
    }

    HouseholdDatabase db;
    RecordingMessages messages;
    Session session;
    TDataModule1 dm{messages, session};
    CallValues call{1, TaxpayerId};
    RecordedEvents events;
};

}  // namespace scholing
