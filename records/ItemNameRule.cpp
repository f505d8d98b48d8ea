/*
 * Judges the names a user types, working on UTF-8 text and measuring item names as code page 932
 * would. CheckItemName reports the first broken rule, and the item and template tests build on it
 * with limits of their own. The print-template test skips it, so a name such as "1_" passes there.
 */
#include "ItemNameRule.h"

#include <string>

#include "Cp932.h"
#include "TextHelpers.h"

ItemNameProblem CheckItemName(std::string_view name) {
  // Tested first because front() and the decoding below need at least one byte.
  if (name.empty()) return ItemNameProblem::kEmpty;
  if (HasSymbolChars(std::string(name))) return ItemNameProblem::kForbiddenCharacter;
  if (name.front() == '_') return ItemNameProblem::kLeadingUnderscore;
  std::size_t len = 0;
  const char32_t first = cp932::decodeUtf8At(name, 0, len);
  // As the rule reads it in half-width forms: a full-width digit counts too.
  if ((first >= U'0' && first <= U'9') || (first >= U'０' && first <= U'９')) return ItemNameProblem::kLeadingDigit;
  return ItemNameProblem::kNone;
}

bool IsStorableItemName(std::string_view name) {
  // Twenty kanji of three bytes take 60 bytes as UTF-8 but 40 in code page 932, so they still fit.
  return CheckItemName(name) == ItemNameProblem::kNone && !HasControlChars(name) &&
         cp932::byteLength(name) <= kMaxItemNameBytes;
}

bool IsStorableTemplateName(std::string_view name) {
  if (CheckItemName(name) != ItemNameProblem::kNone || HasControlChars(name)) return false;
  if (!cp932::isValidUtf8(name) || cp932::charCount(name) > kMaxTemplateNameChars) return false;
  return !HasSeparatorChars(name);
}

bool IsStorablePrintTemplateName(std::string_view name) {
  return !name.empty() && cp932::isValidUtf8(name) && !HasControlChars(name) &&
         cp932::byteLength(name) <= kMaxPrintTemplateNameBytes;
}

bool HasSeparatorChars(std::string_view name) {
  for (const std::string_view plain : {" ", "　", "/", "@"})
    if (name.find(plain) != std::string_view::npos) return true;
  return false;
}
