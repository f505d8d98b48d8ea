// The editor of one print template ("印刷雛型の編集－<name>"): a row per item
// of the template's print kind, each a text box with its label, or with a
// show check box for items that may be left off the print. "既定値(&D)"
// fills the texts from the clinic information; the menu "雛型編集(&T)"
// checks or unchecks every item, checks whether the texts fit their boxes
// (Ctrl+C the focused item, Ctrl+D all items) and walks through the lines
// that do not (F4 next, F3 previous). OK stores the texts for the caller to
// send; this dialog sends nothing.
#pragma once

#include "PrintTemplEditModel.h"
#include "ZvButton.h"
#include "ZvMenuDialogBase.h"

#include <memory>
#include <string>
#include <vector>

class CClientSocket;
class QLabel;

class CPrintTemplEditDlg : public CZvMenuDialogBase, private IPrintTemplEditScreen {
 public:
  static constexpr unsigned kTemplateId = 0;
  static constexpr int kIdDefault = 1000;
  static constexpr int kFirstRowId = 4000;  // per row: 4000 + 3i the label, 4001 + 3i the box
  // Menu commands.
  static constexpr unsigned kCmdCheckAll = 32801;
  static constexpr unsigned kCmdUncheckAll = 32802;
  static constexpr unsigned kCmdCheckItem = 32803;
  static constexpr unsigned kCmdCheckAllItems = 32804;
  static constexpr unsigned kCmdNext = 32805;
  static constexpr unsigned kCmdPrev = 32806;
  static constexpr unsigned kCmdClose = 32807;

  // A new template of a print kind.
  CPrintTemplEditDlg(CClientSocket& socket, int kind, const std::string& name, QWidget* parent = nullptr);
  // A stored template, with the lines that did not fit in a print (or none).
  CPrintTemplEditDlg(CClientSocket& socket, int templateId, const std::string& name, const PrintItemList& overruns,
                     QWidget* parent = nullptr);
  // For tests: the data from elsewhere.
  CPrintTemplEditDlg(std::unique_ptr<IPrintTemplEditSource> source, int templateId, int kind,
                     const std::string& name, const PrintItemList& overruns, QWidget* parent = nullptr);
  ~CPrintTemplEditDlg() override;

  bool OnInitDialog() override;
  void OnOK() override;
  bool PreTranslateKey(QKeyEvent* event) override;
  // A zoom step lays the rows out again at the new font.
  void ZoomIn() override;
  void ZoomOut() override;

  // After OK: the template record to send.
  const DataItemMap& Record() const { return m_model.Record(); }
  CPrintTemplEditModel& Model() { return m_model; }
  // The row's check box or label, and its text box.
  QWidget* RowLabel(std::size_t row) const { return row < m_rows.size() ? m_rows[row].label : nullptr; }
  QWidget* RowEdit(std::size_t row) const { return row < m_rows.size() ? m_rows[row].edit : nullptr; }

  void OnButtonDefault();
  void OnCheckItem();
  void OnCheckAllItems();

  CZvButton m_btnDefault;

 private:
  struct RowControls {
    QWidget* label = nullptr;  // a check box or a static text, owned by the client area
    QWidget* edit = nullptr;   // owned by the client area
  };

  void Build();
  void CreateItems();
  // The rows one under the other at the dialog's font and zoom, the buttons
  // below them, and the window around them.
  void PlaceRows();
  // The model's rows to the controls and back.
  void ShowRows();
  void TakeRows();
  int FocusedRow() const;
  // IPrintTemplEditScreen
  int Message(const std::string& text, unsigned type) override;
  void Speak(const std::string& text, bool interrupt) override;
  void SelectText(int row, int from, int to) override;

  std::unique_ptr<IPrintTemplEditSource> m_source;
  CPrintTemplEditModel m_model;
  std::vector<RowControls> m_rows;
};
