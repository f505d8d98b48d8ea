/*
 * Turns typed names into refusal texts, where an empty string means the name may be used.
 * ShowRefusal maps that convention to a message box and a bool for the two Validate functions.
 * ItemNamesRefusal runs the single-name check over a list and adds a length limit, and
 * AcceptItemAttributes splits the typed text before calling it. No state is kept between calls.
 */
#include "TemplItemRules.h"

#include "ClientMessage.h"
#include "Cp932.h"
#include "DovraErrorText.h"
#include "ItemNameRule.h"

#include <cstdio>

std::string ItemNameRefusal(std::string_view name) {
  switch (CheckItemName(name)) {
    case ItemNameProblem::kEmpty:
      return "名前が入力されていません。";
    case ItemNameProblem::kForbiddenCharacter:
      return "名前に許されない文字が含まれています。";
    case ItemNameProblem::kLeadingUnderscore:
      return "先頭をアンダーバーにすることはできません。";
    case ItemNameProblem::kLeadingDigit:
      return "先頭を数字にすることはできません。";
    case ItemNameProblem::kNone:
      break;
  }
  if (HasSeparatorChars(name)) return "名前に許されない文字が含まれています。";
  return "";
}

namespace {
bool ShowRefusal(QWidget* owner, const std::string& refusal) {
  if (refusal.empty()) return true;
  ClientMessage(owner, refusal, 0);
  return false;
}
}  // namespace

bool ValidateItemName(QWidget* owner, std::string_view name) { return ShowRefusal(owner, ItemNameRefusal(name)); }

std::string PrintTemplateNameRefusal(std::string_view name) {
  if (name.empty()) return "雛型の名前を入力してください。";
  // The server's refusal of such a name, in the same words.
  if (!IsStorablePrintTemplateName(name)) return DovraErrorText(kBadNameCode);
  return "";
}

bool ValidatePrintTemplateName(QWidget* owner, std::string_view name) {
  return ShowRefusal(owner, PrintTemplateNameRefusal(name));
}

// multiLine matters for class 3 alone; a class outside 0 to 9 gets 10.
int MaxLengthOfItemType(int lengthClass, bool multiLine) {
  switch (lengthClass) {
    case 0: return 100;
    case 1: return 2000;
    case 2: return 100;
    case 3: return multiLine ? 2000 : 100;
    case 4: return 20;
    case 5: return 200;
    case 6: return 256;
    case 7: return 8;
    case 8: return 40;
    case 9: return 100;
    default: return 10;
  }
}

std::vector<std::string> SplitItemLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  // Ends the current line; an empty one is not stored, so no result is ever an empty name.
  auto end = [&] {
    if (!line.empty()) lines.push_back(line);
    line.clear();
  };
  // "A\r\n\tB" gives A and B: the CR takes the LF with it and stores A, the tab ends an empty
  // line, and B is stored after the loop.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      end();
    } else if (c == '\n' || c == '\t') {
      end();
    } else {
      line += c;
    }
  }
  // The last line usually has no line end behind it, so it is stored here.
  end();
  return lines;
}

std::string ItemNamesRefusal(const std::vector<std::string>& names) {
  const auto limit = static_cast<std::size_t>(MaxLengthOfItemType(kItemNameLengthClass, false));
  for (const std::string& name : names) {
    std::string refusal = ItemNameRefusal(name);
    if (!refusal.empty()) return refusal;
    // The limit counts CP932 bytes, not name.size(): 21 full-width characters take 42 bytes and
    // are refused, and the message then names 40 / 2 = 20.
    if (cp932::byteLength(name) > limit) {
      char text[128];
      std::snprintf(text, sizeof text, "項目名は全角%d文字以内にしてください。", static_cast<int>(limit / 2));
      return text;
    }
  }
  return "";
}

std::string AcceptItemAttributes(std::string& nameText, bool numeric, std::string& unit) {
  const std::vector<std::string> names = SplitItemLines(nameText);
  // An empty list passes this check because its loop never runs, hence the separate test below.
  std::string refusal = ItemNamesRefusal(names);
  // An empty text names nothing, which the rule refuses as an empty name.
  if (names.empty()) refusal = ItemNameRefusal("");
  if (!refusal.empty()) return refusal;
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : "\r\n") + name;
  // The caller's texts change only from here on, so a refusal leaves both as they were.
  nameText = joined;
  if (!numeric) unit.clear();
  return "";
}

bool SameTemplateName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Folds ASCII letters only, whatever the locale; all other bytes must match exactly, so
  // full-width Ａ and ａ differ.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}
