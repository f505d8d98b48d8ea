// The system clipboard as plain text. Needs the program's Qt application
// object; without one nothing happens.
#pragma once

#include <string>

class QWidget;

// False when there is no clipboard to put the text on.
bool SetClipboardText(const std::string& text);
// The clipboard's plain text, "" when there is none.
std::string GetClipboardText();
// Sets the window's text to the clipboard's plain text when it holds any:
// the text of an edit field, editable combo box, label or button, else the
// window's title. False when there is no window or no clipboard.
bool PasteClipboardText(QWidget* window);
