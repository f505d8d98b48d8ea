// The modeless find dialog of the help viewer: the text to find, whole word,
// match case and the direction. "次を検索" (or Enter in the text field)
// reports a find request; closing it reports that it closes. The owner
// does the searching.
#pragma once

#include "TextViewModel.h"
#include "ZvEdit.h"
#include "ZvVDialogBase.h"

#include <QCheckBox>

#include <functional>

class CFindDialog : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 1540;
  static constexpr int IDC_FIND_TEXT = 1152;
  static constexpr int IDC_WHOLE_WORD = 1040;
  static constexpr int IDC_MATCH_CASE = 1041;
  static constexpr int IDC_UP = 1056;

  CFindDialog(const FindOptions& start, QWidget* parent);

  // The dialog's text and options as they stand.
  FindOptions Options() const;

  std::function<void()> onFindNext;
  std::function<void()> onClosing;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool PreTranslateKey(QKeyEvent* event) override;

  CZvEdit& FindEdit() { return m_editFind; }
  QCheckBox& WholeWordBox() { return m_chkWholeWord; }
  QCheckBox& MatchCaseBox() { return m_chkMatchCase; }
  QCheckBox& UpBox() { return m_chkUp; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddCheckBox(QCheckBox& box, int id, int x, int y, int cx);

  CZvEdit m_editFind;
  QCheckBox m_chkWholeWord;
  QCheckBox m_chkMatchCase;
  QCheckBox m_chkUp;
};
