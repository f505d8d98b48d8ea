// The names a user gives template items, templates and print templates. The
// chart client checks them as they are typed (with its own messages); the
// chart server checks them again before they become column names, table
// names, file names of an export or rows, so that a name no client would
// make is never stored.
#pragma once

#include <cstddef>
#include <string_view>

// Why a name breaks the item-name rule, in the order the rule checks.
enum class ItemNameProblem {
  kNone,
  kEmpty,
  kForbiddenCharacter,  // ! ' " \ # $ % & ~ { } [ ] < > * = ? and their full-width forms
  kLeadingUnderscore,   // a half-width "_" first (a full-width one is allowed)
  kLeadingDigit,        // a half-width or full-width digit first
};

// Template item names are at most 40 bytes of code page 932 (20 full-width
// characters), as the client lets them be typed. A template's name, with its
// table letter and backslash, also names the template's own table: at most
// 64 characters, Jet's longest table name, so 62 for the name itself.
inline constexpr std::size_t kMaxItemNameBytes = 40;
inline constexpr std::size_t kMaxTemplateNameChars = 62;

// The item-name rule itself.
ItemNameProblem CheckItemName(std::string_view name);
// An item name a template may store: the rule, the length, no control
// character.
bool IsStorableItemName(std::string_view name);
// Whether the name holds a blank (half- or full-width), "/" or "@": names
// travel space-separated and "/" and "@" split item paths.
bool HasSeparatorChars(std::string_view name);
// A template's display name or a print template's name: an item name that
// is also plain enough to name a table and a file, so no blank (half- or
// full-width), "/" or "@" either, and no longer than kMaxTemplateNameChars.
bool IsStorableTemplateName(std::string_view name);

// A print template's name is only the value of a row (名称, CHAR(255)):
// any text of one line that is valid UTF-8 and fits the column.
inline constexpr std::size_t kMaxPrintTemplateNameBytes = 255;
bool IsStorablePrintTemplateName(std::string_view name);
