// What a screen reader reads of the suite's text field. Qt's own interface
// gives every character a text-attribute run of its own; Orca reads a field
// on focus as its runs up to the caret's last character, so a field whose
// text is selected as it takes the focus (the caret at its end) was heard
// without its last character ("山田太" for 山田太郎). Here the whole text is
// one run, and the field is read whole.
#pragma once

#include <QAccessibleWidget>

class QLineEdit;

class CZvEditAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit CZvEditAccessible(QLineEdit* field);

  // Makes every CZvEdit of the program answer through this interface. Once.
  static void Install();

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;
  QString text(QAccessible::Text t) const override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  QLineEdit* Field() const;
  // What the field shows: a hidden text as its marks.
  QString Shown() const;
};
