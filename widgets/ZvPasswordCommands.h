// The password commands of a program's settings menu: set the start-up
// password, remove it, or change it. The dialogs ask, the program's key
// stores; the program shows the result through its own message box.
#pragma once

#include <functional>
#include <string>

class QWidget;

using ZvShowMessage = std::function<void(const std::string& text)>;

// With a password set: asks for it and removes it ("パスワードが解除されました。");
// without: asks for a new one ("パスワードが設定されました。"). True when the
// password was set or removed (the menu text then changes).
bool ZvPasswordSetOrRemove(QWidget* parent, const std::string& registryKey, const ZvShowMessage& show);
// Asks for the current password, then for the new one; true when changed.
bool ZvPasswordChange(QWidget* parent, const std::string& registryKey, const ZvShowMessage& show);
