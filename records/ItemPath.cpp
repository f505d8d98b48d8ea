/*
 * Translates between the backslash form of a template name and the slash form of an item path.
 * JoinItemPath takes a qualified name apart with the Get functions and joins the pieces;
 * SplitItemPath goes the other way. No state is kept, and a name with an unknown letter simply
 * loses its kind: "X\基本" and "体重" join to "基本/体重".
 */
#include "ItemPath.h"

#include <vector>

#include "TextHelpers.h"

std::string GetTableKindName(std::string_view letter) {
  if (letter == "P") return "個人情報";
  if (letter == "I") return "初診";
  if (letter == "R") return "再診";
  return std::string();
}

std::string GetTableLetter(std::string_view q) {
  const auto pos = q.find('\\');
  return pos == std::string_view::npos ? std::string() : std::string(q.substr(0, pos));
}

std::string GetItemName(std::string_view q) {
  const auto pos = q.find('\\');
  return std::string(pos == std::string_view::npos ? q : q.substr(pos + 1));
}

std::string GetQualifiedTableKindName(std::string_view q) {
  const std::string letter = GetTableLetter(q);
  // The first character decides: "I2\基本" has the letter text "I2" and still gives "初診".
  return letter.empty() ? std::string() : GetTableKindName(letter.substr(0, 1));
}

std::string MakeQualifiedItemName(int kind, std::string_view name) {
  const char* letter = kind == 1 ? "P" : kind == 2 ? "I" : kind == 3 ? "R" : "";
  return std::string(letter) + "\\" + std::string(name);
}

std::string JoinItemPath(std::string_view q, std::string_view item) {
  std::string path = GetQualifiedTableKindName(q);
  const std::string display = GetItemName(q);
  if (!display.empty()) {
    if (!path.empty()) path += '/';
    path += display;
  }
  if (!path.empty()) path += '/';
  path += item;
  return path;
}

int SplitItemPath(std::string_view path, std::string& kindName, std::string& templateName, std::string& itemName) {
  std::vector<std::string> parts;
  SplitString("/", std::string(path), parts);
  switch (parts.size()) {
    case 1:
      kindName.clear();
      templateName.clear();
      itemName = parts[0];
      break;
    case 2:
      kindName.clear();
      // The template part may still be in qualified form: "P\基本/体重" gives "個人情報", "基本" and "体重",
      // while "基本/体重" leaves the kind name empty.
      if (parts[0].find('\\') == std::string::npos) {
        templateName = parts[0];
      } else {
        kindName = GetQualifiedTableKindName(parts[0]);
        templateName = GetItemName(parts[0]);
      }
      itemName = parts[1];
      break;
    case 3:
      // With three parts the kind name is taken as written, with no letter translated.
      kindName = parts[0];
      templateName = parts[1];
      itemName = parts[2];
      break;
    default:
      break;
  }
  return static_cast<int>(parts.size());
}
