/*
 * Finds the edit box that has the focus and runs undo, cut, copy or paste on it. FocusedEditBox
 * yields the box that the other functions take; RunEditCommand does not ask EditCommandEnabled
 * itself.
 */
#include "EditCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

bool IsEditWithSelection(const QWidget* widget) {
  if (auto* line = qobject_cast<const QLineEdit*>(widget)) return line->hasSelectedText();
  if (auto* text = qobject_cast<const QPlainTextEdit*>(widget)) return text->textCursor().hasSelection();
  return false;
}

QWidget* FocusedEditBox(const QWidget* within) {
  QWidget* focus = QApplication::focusWidget();
  // isAncestorOf is false for the widget itself, so the result is null when `within` has the
  // focus.
  if (!focus || !within || !within->isAncestorOf(focus)) return nullptr;
  // lineEdit() is null for a combo box that is not editable.
  if (auto* combo = qobject_cast<QComboBox*>(focus)) return combo->lineEdit();
  if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus)) return focus;
  return nullptr;
}

bool EditCommandEnabled(unsigned id, QWidget* box) {
  if (!box) return false;
  switch (id) {
    case kEditCommandCut:
    case kEditCommandCopy: return IsEditWithSelection(box);
    case kEditCommandPaste: return !QGuiApplication::clipboard()->text().isEmpty();
    // Undo is offered even with nothing to undo; an unknown ID passes too, but RunEditCommand
    // ignores it.
    default: return true;
  }
}

void RunEditCommand(unsigned id, QWidget* box) {
  auto* line = qobject_cast<QLineEdit*>(box);
  auto* text = qobject_cast<QPlainTextEdit*>(box);
  if (!line && !text) return;
  switch (id) {
    case kEditCommandUndo: line ? line->undo() : text->undo(); break;
    case kEditCommandCut: line ? line->cut() : text->cut(); break;
    case kEditCommandCopy: line ? line->copy() : text->copy(); break;
    case kEditCommandPaste: line ? line->paste() : text->paste(); break;
    default: break;
  }
}
