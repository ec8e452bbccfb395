#pragma once
// The filters for single typed characters. A character is one Windows-1252 byte, in and out;
// a dropped character becomes 0, which the control then ignores.

#include <string>

namespace scholing {

class DBEdit;
class DBGrid;

// Keeps backspace, "%", "'", "-" and the digits.
void FilterNumericKey(unsigned char& key);
// As FilterNumericKey, and also "," and ".".
void FilterShareKey(unsigned char& key);
// Upper-cases "a" to "z", then keeps backspace, "J" and "N".
void FilterYesNoKey(unsigned char& key);
// Keeps backspace and the digits of the categories: 1, 2, 4, 5, 6, 7.
void FilterCategoryKey(unsigned char& key);

// The expense grid's rule for the field of its selected column: "CAT" the numeric filter and
// then the category filter, "BEDRAG" the numeric filter, any other field unfiltered.
void FilterExpenseColumnKey(const std::string& fieldName, unsigned char& key);

// Upper-cases the character when the grid's cell editor exists and its selection starts at 0.
void CapitalizeFirstKey(const DBGrid& grid, unsigned char& key);

// An answer field from its entry to its exit: white on (0, 128, 192); after it, black on white.
void HighlightEntry(DBEdit& edit);
void ClearEntryHighlight(DBEdit& edit);

}  // namespace scholing
