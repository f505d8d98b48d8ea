// The speaking report list: on every key release it reads the selected row
// with its column headers (and its check state); under XP Reader, Space says
// whether the row is checked. A column's width given by the screen is the
// least it gets: it grows until its header and texts show whole at the
// list's font.
#pragma once

#include "ZvKeyRouter.h"

#include <QTreeWidget>

#include <string>
#include <vector>

class CZvVListCtrl : public QTreeWidget, public IZvKeyHook {
 public:
  explicit CZvVListCtrl(QWidget* parent = nullptr);

  // Report-list operations the screens use; rows and columns from 0.
  int InsertColumn(int column, const std::string& header, int width = -1);
  int InsertItem(int row, const std::string& text);
  bool SetItemText(int row, int column, const std::string& text);
  std::string GetItemText(int row, int column) const;
  int GetItemCount() const { return topLevelItemCount(); }
  void DeleteItem(int row);
  void DeleteAllItems() { clear(); }
  void SetItemData(int row, long long data);
  long long GetItemData(int row) const;
  // Check boxes in the first column.
  void SetCheckBoxes(bool on);
  bool HasCheckBoxes() const { return m_bCheckBoxes; }
  void SetCheck(int row, bool checked);
  bool GetCheck(int row) const;
  // The first selected row, or -1.
  int GetFirstSelectedRow() const;
  std::vector<std::string> Headers() const;

  // What a key release speaks: the first selected row as read; "" when none.
  std::string RowSpeech() const;

  bool PreTranslateKey(QKeyEvent* event) override;

  // Grows every column to its header and texts at the list's font (a change
  // of texts or font does it once the event loop runs again).
  void FitToText();

 protected:
  void changeEvent(QEvent* event) override;
  // Back in a window that a dialog or a print run left: the row is said
  // again (a key that brings the focus says it on its release).
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void RequestFit();

  bool m_bCheckBoxes = false;
  bool m_bFitPending = false;
  std::vector<int> m_givenWidths;  // by column; -1: none given
  bool m_bLeftForWindow = false;  // the focus went to another window of the program
};
