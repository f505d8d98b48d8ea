/*
 * Lists the templates of one kind and runs creating, opening and deleting from the menu, the
 * keyboard or a double click. CMainTemplManageModel talks to the server and holds the lines;
 * CMainTemplEditDlg does the editing and hands back a template. The selected row serves as an
 * index into the model's lines, so the list is refilled whenever lines are added or removed.
 * Server errors come back as text and are shown here.
 */
#include "MainTemplManageDlg.h"

#include "ClientMessage.h"
#include "MainTemplEditDlg.h"
#include "MessageBoxService.h"
#include "TemplateLineList.h"
#include "Trace.h"
#include "WaitCursor.h"

#include <QKeyEvent>
#include <QMenu>

CMainTemplManageDlg::CMainTemplManageDlg(CClientSocket& socket, int kind, QWidget* parent)
    : CZvMenuDialogBase(kTemplateId, parent), m_model(socket, kind) {
  setWindowTitle(QString::fromStdString(m_model.Title()));
  SetTemplateSize(200, 170);
  AddClientControl(&m_staticHeading, kIdHeading, 7, 7, 186, 10);
  AddClientControl(&m_listTemplates, kIdList, 7, 20, 186, 120);
  m_btnCancel.setText("閉じる(&C)");
  AddClientControl(&m_btnCancel, kIdCancel, 141, 148, 52, 14);
  m_btnOK.hide();
  connect(&m_listTemplates, &QTreeWidget::itemDoubleClicked, this, [this] { OnTemplOpen(); });

  QMenu* menu = AddMenu("雛型(&T)");
  AddCommand(menu, kCmdNew, "新規作成(&N)\tCtrl+N", [this] { OnTemplNew(); });
  AddCommand(menu, kCmdOpen, "開く(&O)\tCtrl+O", [this] { OnTemplOpen(); });
  AddCommand(menu, kCmdDelete, "削除(&D)\tCtrl+D", [this] { OnTmplDelete(); });
  menu->addSeparator();
  AddCommand(menu, kCmdClose, "閉じる(&C)", [this] { OnCancel(); });
  AddCommandUpdate(kCmdOpen, [this](CZvCmdUI& ui) { ui.Enable(m_listTemplates.GetFirstSelectedRow() >= 0); });
  AddCommandUpdate(kCmdDelete,
                   [this](CZvCmdUI& ui) { ui.Enable(m_model.CanDelete(m_listTemplates.GetFirstSelectedRow())); });
}

bool CMainTemplManageDlg::OnInitDialog() {
  CZvMenuDialogBase::OnInitDialog();
  const std::string heading = m_model.Heading();
  m_staticHeading.setText(QString::fromStdString(heading));
  m_listTemplates.setAccessibleName(QString::fromStdString(heading));
  m_listTemplates.InsertColumn(0, "名称", 300);
  WriteTrace("[CMainTemplManageDlg::OnInitDialog] kind = %d\n", m_model.kind);
  std::string error;
  // Load clears the lines first, so after a failed request the dialog opens with an empty list.
  if (!m_model.Load(error)) ShowError(error);
  FillList(0);
  m_listTemplates.setFocus();
  return false;
}

void CMainTemplManageDlg::FillList(int select) { FillTemplateList(m_listTemplates, m_model.lines, select); }

void CMainTemplManageDlg::ShowError(const std::string& error) { ClientMessage(this, error, mb::kOk); }

void CMainTemplManageDlg::OnTemplNew() {
  // The editor asks this callback whether a new name is taken. It captures this dialog, which
  // outlives the modal editor.
  CMainTemplEditDlg editor(m_model.kind, [this](const std::string& name) { return m_model.IsListed(name); }, this);
  if (editor.DoModal() != IDOK) return;
  std::string error;
  if (!m_model.Add(editor.Template(), error)) {
    WriteTrace("[CMainTemplManageDlg::OnTemplNew] 雛型テーブル新規追加失敗\n");
    ShowError(error);
    return;
  }
  // The model appends the new template, so it is the last row.
  FillList(static_cast<int>(m_model.lines.size()) - 1);
  m_listTemplates.setFocus();
}

void CMainTemplManageDlg::OnTemplOpen() {
  const int line = m_listTemplates.GetFirstSelectedRow();
  if (line < 0) return;
  CTemplate stored;
  std::string error;
  // The template is fetched anew by id on each opening, because the lines hold only name, id and
  // kind.
  if (!m_model.Fetch(line, stored, error)) {
    ShowError(error);
    return;
  }
  // No name check is passed: Save consults it only for new templates.
  CMainTemplEditDlg editor(m_model.kind, stored, nullptr, this);
  if (editor.DoModal() == IDOK && !m_model.Update(editor.Template(), editor.Changes(), error)) {
    WriteTrace("[CMainTemplManageDlg::OnTemplOpen] 雛型テーブル更新失敗\n");
    ShowError(error);
  }
  // The rows need no refill, since editing a stored template leaves its name alone.
  m_listTemplates.setFocus();
}

void CMainTemplManageDlg::OnTmplDelete() {
  const int line = m_listTemplates.GetFirstSelectedRow();
  // Ctrl+D calls this directly from PreTranslateKey, so the condition that enables the menu
  // command is tested again here.
  if (!m_model.CanDelete(line)) return;
  if (ClientMessage(this, "削除してよろしいですか？", mb::kOkCancel | mb::kIconQuestion) != IDOK) return;
  std::string error;
  CMainTemplManageModel::Deletion result;
  {
    // The block ends the wait cursor's lifetime before a message can appear.
    CZvWaitCursor wait;
    result = m_model.Delete(line, error);
  }
  if (result == CMainTemplManageModel::Deletion::kDeleted) {
    // The row that moved up is selected. After deleting row 2 of three, two remain and row 1 is
    // chosen; after the only row it is -1, meaning none.
    FillList(line < static_cast<int>(m_model.lines.size()) ? line : line - 1);
  } else {
    if (result == CMainTemplManageModel::Deletion::kFailed) WriteTrace("[CMainTemplManageDlg::OnTmplDelete] 雛型削除失敗\n");
    ShowError(error);
  }
  m_listTemplates.setFocus();
}

bool CMainTemplManageDlg::PreTranslateKey(QKeyEvent* event) {
  // Only presses count, so releasing a key does not run its command a second time.
  if (event->type() == QEvent::KeyPress) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter. With the focus
    // elsewhere, Enter is left to the base class.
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
  return CZvMenuDialogBase::PreTranslateKey(event);
}
