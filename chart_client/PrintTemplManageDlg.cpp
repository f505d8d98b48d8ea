/*
 * Lists the print templates and deletes, duplicates or renames the selected one through the model.
 * Rows are filled from m_model.lines in order, so a row number is also the index the model takes.
 * Duplicate and rename both get their name from AskName, where an empty result means stop, whether
 * the user cancelled or the name was refused. After a successful change the list is filled again
 * from the model.
 */
#include "PrintTemplManageDlg.h"

#include "ClientMessage.h"
#include "MessageBoxService.h"
#include "TemplateLineList.h"
#include "PrintTemplNameDlg.h"
#include "Trace.h"

#include <QKeyEvent>
#include <QTimer>

CPrintTemplManageDlg::CPrintTemplManageDlg(CClientSocket& socket, QWidget* parent)
    : CZvVDialogBase(kTemplateId, parent), m_model(socket) {
  setWindowTitle("印刷雛型設定");
  SetTemplateSize(200, 170);
  m_staticHeading.setText("印刷の雛型");
  AddControl(&m_staticHeading, kIdHeading, 7, 7, 186, 10);
  m_listTemplates.setAccessibleName("印刷の雛型");
  AddControl(&m_listTemplates, kIdList, 7, 20, 186, 120);
  m_btnCancel.setText("閉じる(&C)");
  AddControl(&m_btnCancel, kIdCancel, 141, 148, 52, 14);
  // Changes are made at once by the commands, so there is nothing to confirm and only the close
  // button stays.
  m_btnOK.hide();
}

bool CPrintTemplManageDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  m_listTemplates.InsertColumn(0, "名称", 300);
  std::string error;
  switch (m_model.Load(error)) {
    // A failed load still leaves the dialog open, with the list filled from what the model holds.
    case CPrintTemplManageModel::Loaded::kFailed:
      ClientMessage(this, error, mb::kOk);
      break;
    case CPrintTemplManageModel::Loaded::kNone:
      ClientMessage(this, error, mb::kOk);
      // Closing waits for the event loop, so that EndDialog runs after this initialisation has
      // returned. Passing this as the context drops the call if the dialog is destroyed first.
      QTimer::singleShot(0, this, [this] { EndDialog(IDCANCEL); });
      return false;
    case CPrintTemplManageModel::Loaded::kListed:
      break;
  }
  FillList(0);
  m_listTemplates.setFocus();
  return false;
}

void CPrintTemplManageDlg::FillList(int select) { FillTemplateList(m_listTemplates, m_model.lines, select); }

std::string CPrintTemplManageDlg::AskName(const std::string& title, const std::string& name) {
  CPrintTemplNameDlg dlg(this);
  dlg.m_strTitle = title;
  dlg.m_strName = name;
  // Cancel shows no message; a refused name below does, yet both return the same empty string.
  if (dlg.DoModal() != IDOK) return "";
  // The check runs after the name dialog has closed. A refusal ends the command, and the user
  // starts it again to try another name.
  const std::string refusal = m_model.NameRefusal(dlg.m_strName);
  if (!refusal.empty()) {
    ClientMessage(this, refusal, mb::kOk | mb::kIconWarning);
    return "";
  }
  return dlg.m_strName;
}

void CPrintTemplManageDlg::OnPrintTemplDelete() {
  const int line = m_listTemplates.GetFirstSelectedRow();
  if (line < 0) return;
  // Anything but OK, closing the question included, leaves the template alone.
  if (ClientMessage(this, "削除してよろしいですか？", mb::kOkCancel | mb::kIconQuestion) != IDOK) return;
  std::string error;
  if (!m_model.Delete(line, error)) {
    WriteTrace("[CPrintTemplManageDlg::OnPrintTemplDelete] 雛型削除失敗\n");
    ClientMessage(this, error, mb::kOk);
  } else {
    // The selection stays on the same row number, or moves up one if the last row went: of 3 rows,
    // deleting row 2 selects row 1. Deleting the only row passes -1.
    FillList(line < static_cast<int>(m_model.lines.size()) ? line : line - 1);
  }
  m_listTemplates.setFocus();
}

void CPrintTemplManageDlg::OnPrintTmplDuplicate() {
  const int line = m_listTemplates.GetFirstSelectedRow();
  // Without a selection the row is negative, and the cast to size_t below would turn it into a
  // huge index.
  if (line < 0) return;
  // The name dialog opens with a proposal made from the old name: "A" is offered as "Aの複製".
  const std::string name =
      AskName("複製雛型の名前を入力してください", m_model.lines[static_cast<std::size_t>(line)].name + "の複製");
  if (name.empty()) return;
  std::string error;
  if (!m_model.Duplicate(line, name, error)) {
    WriteTrace("[CPrintTemplManageDlg::OnPrintTmplDuplicate] 雛型複製失敗\n");
    ClientMessage(this, error, mb::kOk);
    return;
  }
  // Selects the copy, which is expected at the end of the lines.
  FillList(static_cast<int>(m_model.lines.size()) - 1);
  m_listTemplates.setFocus();
}

void CPrintTemplManageDlg::OnPrintTmplRename() {
  const int line = m_listTemplates.GetFirstSelectedRow();
  if (line < 0) return;
  const std::string name =
      AskName("新しい雛型の名前を入力してください", m_model.lines[static_cast<std::size_t>(line)].name);
  // Leaves the template untouched after a cancel or a refusal.
  if (name.empty()) return;
  std::string error;
  if (!m_model.Rename(line, name, error)) {
    WriteTrace("[CPrintTemplManageDlg::OnPrintTmplRename] 雛型名更新失敗\n");
    ClientMessage(this, error, mb::kOk);
    return;
  }
  FillList(static_cast<int>(m_model.lines.size()) - 1);
  m_listTemplates.setFocus();
}

bool CPrintTemplManageDlg::PreTranslateKey(QKeyEvent* event) {
  // Other modifiers held together with Ctrl do not matter. The three command keys count as handled
  // even when no row is selected.
  if (event->type() == QEvent::KeyPress && (event->modifiers() & Qt::ControlModifier)) {
    switch (event->key()) {
      case Qt::Key_D: OnPrintTemplDelete(); return true;
      case Qt::Key_P: OnPrintTmplDuplicate(); return true;
      case Qt::Key_R: OnPrintTmplRename(); return true;
      default: break;
    }
  }
  return CZvVDialogBase::PreTranslateKey(event);
}
