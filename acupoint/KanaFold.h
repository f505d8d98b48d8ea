// The search dialogs' folding of what the user typed into the form the data
// file stores names in: hiragana and full-width katakana become half-width
// katakana, full-width letters, digits and symbols become half-width; kanji
// stay as they are.
#pragma once

#include <string>

std::string FoldToHalfWidthKana(const std::string& text);
