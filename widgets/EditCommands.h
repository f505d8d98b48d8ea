// The 編集 popup's commands (undo, cut, copy, paste) on the edit box that has
// the focus, by their standard command IDs.
#pragma once

class QWidget;

enum EditCommandId : unsigned {
  kEditCommandUndo = 57643,
  kEditCommandCut = 57635,
  kEditCommandCopy = 57634,
  kEditCommandPaste = 57637,
};

// A line or text box with selected text.
bool IsEditWithSelection(const QWidget* widget);
// The edit box inside `within` that has the focus: a line, a text box, or
// the typing part of an editable combo box; null when none.
QWidget* FocusedEditBox(const QWidget* within);
// Whether the command can run on the box: cut and copy need a selection,
// paste text on the clipboard; false without a box.
bool EditCommandEnabled(unsigned id, QWidget* box);
void RunEditCommand(unsigned id, QWidget* box);
