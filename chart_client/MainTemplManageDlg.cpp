/*
 * Shows the templates of one kind, fixed at construction, and lets the user create, open and
 * delete them by keyboard. The rows are filled from m_model.lines in order, so a selected row
 * number goes straight to the model as an index. Each command asks the model to do the work and
 * reports a failure through ShowError with the text the model returns. After a successful add or
 * delete the list is filled again, which keeps the rows and the model's lines in step.
 */
#include "MainTemplManageDlg.h"

#include "ClientMessage.h"
#include "MainTemplEditDlg.h"
#include "MessageBoxService.h"
#include "TemplateLineList.h"
#include "Trace.h"
#include "WaitCursor.h"

#include <QKeyEvent>

CMainTemplManageDlg::CMainTemplManageDlg(CClientSocket& socket, int kind, QWidget* parent)
    : CZvVDialogBase(kTemplateId, parent), m_model(socket, kind) {
  setWindowTitle(QString::fromStdString(m_model.Title()));
  SetTemplateSize(200, 170);
  AddControl(&m_staticHeading, kIdHeading, 7, 7, 186, 10);
  AddControl(&m_listTemplates, kIdList, 7, 20, 186, 120);
  m_btnCancel.setText("閉じる(&C)");
  AddControl(&m_btnCancel, kIdCancel, 141, 148, 52, 14);
  // Each command takes effect through the model at once, so nothing is left for an OK button to
  // confirm.
  m_btnOK.hide();
}

bool CMainTemplManageDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  const std::string heading = m_model.Heading();
  m_staticHeading.setText(QString::fromStdString(heading));
  m_listTemplates.setAccessibleName(QString::fromStdString(heading));
  m_listTemplates.InsertColumn(0, "名称", 300);
  WriteTrace("[CMainTemplManageDlg::OnInitDialog] kind = %d\n", m_model.kind);
  std::string error;
  if (!m_model.Load(error)) ShowError(error);
  // Runs after a failed load too, with whatever lines the model then holds.
  FillList(0);
  m_listTemplates.setFocus();
  return false;
}

void CMainTemplManageDlg::FillList(int select) { FillTemplateList(m_listTemplates, m_model.lines, select); }

void CMainTemplManageDlg::ShowError(const std::string& error) { ClientMessage(this, error, mb::kOk); }

void CMainTemplManageDlg::OnTemplNew() {
  // The editor can look a name up in this list through the callback. It captures this, which is
  // valid because the editor is modal and ends with this method.
  CMainTemplEditDlg editor(m_model.kind, [this](const std::string& name) { return m_model.IsListed(name); }, this);
  if (editor.DoModal() != IDOK) return;
  std::string error;
  if (!m_model.Add(editor.Template(), error)) {
    WriteTrace("[CMainTemplManageDlg::OnTemplNew] 雛型テーブル新規追加失敗\n");
    ShowError(error);
    return;
  }
  // The added template is expected at the end of the lines: with 4 lines after the add, row 3 is
  // selected.
  FillList(static_cast<int>(m_model.lines.size()) - 1);
  m_listTemplates.setFocus();
}

void CMainTemplManageDlg::OnTemplOpen() {
  const int line = m_listTemplates.GetFirstSelectedRow();
  if (line < 0) return;
  CTemplate stored;
  std::string error;
  // The row only identifies the template; its content is fetched before the editor opens, and a
  // failed fetch opens no editor.
  if (!m_model.Fetch(line, stored, error)) {
    ShowError(error);
    return;
  }
  // No name lookup is passed here, unlike in OnTemplNew.
  CMainTemplEditDlg editor(m_model.kind, stored, nullptr, this);
  // Update runs only after OK, because the && stops at a cancelled editor. Cancel therefore shows
  // no error and just returns the focus to the list.
  if (editor.DoModal() == IDOK && !m_model.Update(editor.Template(), editor.Changes(), error)) {
    WriteTrace("[CMainTemplManageDlg::OnTemplOpen] 雛型テーブル更新失敗\n");
    ShowError(error);
  }
  m_listTemplates.setFocus();
}

void CMainTemplManageDlg::OnTmplDelete() {
  const int line = m_listTemplates.GetFirstSelectedRow();
  // Asked before the confirmation, so a row that cannot be deleted raises no question. A missing
  // selection is also left to this check.
  if (!m_model.CanDelete(line)) return;
  if (ClientMessage(this, "削除してよろしいですか？", mb::kOkCancel | mb::kIconQuestion) != IDOK) return;
  std::string error;
  CMainTemplManageModel::Deletion result;
  {
    // The inner block ends the wait cursor's life with the delete, before a message can open.
    CZvWaitCursor wait;
    result = m_model.Delete(line, error);
  }
  if (result == CMainTemplManageModel::Deletion::kDeleted) {
    // Deleting row 1 of 4 leaves 3 lines and selects row 1 again, now the following template.
    // Deleting the last row, 3, selects 2, and deleting the only row passes -1.
    FillList(line < static_cast<int>(m_model.lines.size()) ? line : line - 1);
  } else {
    // Only kFailed is traced; every result other than kDeleted shows its error text.
    if (result == CMainTemplManageModel::Deletion::kFailed) WriteTrace("[CMainTemplManageDlg::OnTmplDelete] 雛型削除失敗\n");
    ShowError(error);
  }
  m_listTemplates.setFocus();
}

bool CMainTemplManageDlg::PreTranslateKey(QKeyEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Enter opens a template only while the list has the focus, so on the close button it still
    // reaches the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() == &m_listTemplates) {
      OnTemplOpen();
      return true;
    }
    if (ctrl && event->key() == Qt::Key_N) {
      OnTemplNew();
      return true;
    }
    if (ctrl && event->key() == Qt::Key_O) {
      OnTemplOpen();
      return true;
    }
    if (ctrl && event->key() == Qt::Key_D) {
      OnTmplDelete();
      return true;
    }
  }
  return CZvVDialogBase::PreTranslateKey(event);
}
