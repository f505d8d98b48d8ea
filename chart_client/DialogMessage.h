// A message box over one of the chart client's dialogs, with the program's
// caption, traced as the program's other boxes are.
#pragma once

#include <string>

class QWidget;

int DialogMessage(QWidget* owner, const std::string& text, unsigned type);
