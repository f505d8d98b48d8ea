/*
 * Turns hiragana into katakana first, so that the half-width step covers it too.
 */
#include "KanaFold.h"

#include "TextHelpers.h"

std::string FoldToHalfWidthKana(const std::string& text) { return ToHalfWidth(ToKatakana(text)); }
