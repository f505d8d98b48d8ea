// The closed height of a combo box laid out from a template.
#pragma once

class QWidget;

// The template's height at a zoom factor, or more where the box's own font
// needs more for a line.
int ComboHeightFor(const QWidget* combo, double factor);
