// What the template screens ask of a name a user types for a template item,
// a template or a print template, and the input limits of the chart
// client's text boxes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class QWidget;

// Template item names are at most 40 bytes (20 full-width characters).
inline constexpr int kItemNameLengthClass = 8;

// The refusal message for a name, empty when the name may be used. Besides
// the item-name rule, blanks, "/" and "@" are refused: names travel
// space-separated and "/" and "@" split item paths.
std::string ItemNameRefusal(std::string_view name);
// The same, with the refusal shown in a message box over the owner.
bool ValidateItemName(QWidget* owner, std::string_view name);
// A print template's name is stored as typed (it names no table or file):
// the refusal for an empty name, one with a control character or one longer
// than its column; empty when the name may be used.
std::string PrintTemplateNameRefusal(std::string_view name);
// The same, with the refusal shown in a message box over the owner.
bool ValidatePrintTemplateName(QWidget* owner, std::string_view name);
// The input limit in bytes of a class of text box.
int MaxLengthOfItemType(int lengthClass, bool multiLine);
// The lines of a typed text: CR LF, CR, LF and tab end a line; empty lines
// are dropped.
std::vector<std::string> SplitItemLines(std::string_view text);
// The refusal for several typed item names (the first failing one decides),
// empty when all may be used: each passes the rule and fits 40 bytes.
std::string ItemNamesRefusal(const std::vector<std::string>& names);
// The item attribute dialog's OK: the typed names (one per line) must pass;
// then the name text becomes the names joined by CR LF and the unit is
// emptied for a text item. Gives the refusal, empty when accepted.
std::string AcceptItemAttributes(std::string& nameText, bool numeric, std::string& unit);
// Whether two template names are the same name to the server: Latin letters
// compare without regard to case (the names also name tables).
bool SameTemplateName(std::string_view a, std::string_view b);
