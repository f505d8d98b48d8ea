// Names of template items across tables: a qualified name is a table letter
// ("P" patient, "I" first visit, "R" return visit), a backslash and a name;
// an item path joins table kind name, template name and item name with "/".
#pragma once

#include <string>
#include <string_view>

// "個人情報", "初診" or "再診" for "P", "I" or "R"; empty otherwise.
std::string GetTableKindName(std::string_view letter);
// The text before the first backslash; empty without one.
std::string GetTableLetter(std::string_view qualifiedName);
// The text after the first backslash; the whole text without one.
std::string GetItemName(std::string_view qualifiedName);
// The table kind name of the qualified name's letter.
std::string GetQualifiedTableKindName(std::string_view qualifiedName);
// The letter of kind 1, 2 or 3 (none for another kind), a backslash and the name.
std::string MakeQualifiedItemName(int kind, std::string_view name);
// "個人情報/基本/体重" from "P\基本" and "体重"; empty parts are left out.
std::string JoinItemPath(std::string_view qualifiedTemplateName, std::string_view itemName);
// Splits a path of one to three parts; returns the number of parts and, with
// more than three, leaves the outputs as they were.
int SplitItemPath(std::string_view path, std::string& kindName, std::string& templateName, std::string& itemName);
