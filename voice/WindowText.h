// The text a control shows, as a screen reader would read it, and the control
// before it in the tab order of its window.
#pragma once

#include <string>

class QWidget;

// UTF-8 text of a control: an edit's or button's text, a combo box's current
// text, a label's text, a group box's title, else the window title.
std::string WindowText(const QWidget* control);

// The item before the control in the tab order of its window, going round
// from the first to the last; only controls that take focus with Tab, are
// enabled and not hidden count. Null when there is no other such control.
QWidget* PreviousTabItem(const QWidget* control);
