// What a screen reader reads of a drop-down (non-editable) combo box: its
// name, its role and, as its text, the entry it shows. Qt's own interface
// gives such a box no text and no selection a reader can ask for, so Orca
// says only "name combo box" and never the value.
#pragma once

#include <QAccessibleWidget>

class QComboBox;

class CZvComboAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit CZvComboAccessible(QComboBox* box);

  // Makes every drop-down combo box of the program answer through this
  // interface (an editable box keeps Qt's, whose field is its text). Once.
  static void Install();

  void* interface_cast(QAccessible::InterfaceType type) override;
  QString text(QAccessible::Text t) const override;

  // The box's text: the entry shown, read-only.
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  QString Shown() const;
};
