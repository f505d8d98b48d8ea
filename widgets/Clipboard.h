// The system clipboard as plain text. Needs the program's Qt application
// object; without one nothing happens.
#pragma once

#include <string>

bool SetClipboardText(const std::string& text);
// The clipboard's plain text, "" when there is none.
std::string GetClipboardText();
