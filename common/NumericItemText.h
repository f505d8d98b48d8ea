// Whether a numeric template item's box holds a number the item can store
// whole: "12abc" would be stored as 12 while the box still shows the
// letters, so such a text is refused before a save.
#pragma once

#include <string>

// Blank, or a number: an optional sign, digits and at most one decimal
// point, with spaces around it (full-width ones too).
bool IsNumericItemText(const std::string& text);
// The message for a numeric item whose box holds something else.
std::string NumericItemMessage(const std::string& itemName);
