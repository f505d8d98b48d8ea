// What a screen reader reads of a combo box: its name (its label), its role
// and, as its text, the entry it shows or the text of its edit field. Qt's
// own interface gives a drop-down box no text a reader can ask for, so Orca
// says only "name combo box" and never the value; on Linux it names an
// editable box by its text, so Orca says the value where the label belongs.
#pragma once

#include <QAccessibleWidget>

class QComboBox;

class CZvComboAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit CZvComboAccessible(QComboBox* box);

  // Makes every combo box of the program answer through this interface. Once.
  static void Install();
  // Gives the box's drop-down list the box's name: it takes the focus while
  // open and would be read unnamed.
  static void NameParts(QComboBox* box);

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
