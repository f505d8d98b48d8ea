// A message box of the chart client's screens over their own window, with
// the program's caption, traced as every box of the program is.
#pragma once

#include <string>

class QWidget;

int ClientMessage(QWidget* owner, const std::string& text, unsigned type);
