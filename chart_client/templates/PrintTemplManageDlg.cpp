/*
 * Connects the list window to the template model. Each command takes the selected row as an index
 * into the model's lines, asks for what it needs in a modal dialog, has the model send the request
 * and then shows the outcome. Rows and lines must share one order, so a command that adds, removes
 * or moves a line calls FillList before the selection is read again. The model hands back its
 * errors as text, and the message boxes are all raised here.
 */
#include "PrintTemplManageDlg.h"

#include "ClientMessage.h"
#include "MessageBoxService.h"
#include "PrintTemplEditDlg.h"
#include "PrintTemplNameDlg.h"
#include "PrintTemplNewDlg.h"
#include "TemplateLineList.h"
#include "Trace.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

CPrintTemplManageDlg::CPrintTemplManageDlg(CClientSocket& socket, QWidget* parent)
    : CZvMenuDialogBase(kTemplateId, parent), m_socket(socket), m_model(socket) {
  setWindowTitle("印刷雛型設定");
  SetTemplateSize(200, 170);
  m_staticHeading.setText("印刷の雛型");
  AddClientControl(&m_staticHeading, kIdHeading, 7, 7, 186, 10);
  m_listTemplates.setAccessibleName("印刷の雛型");
  AddClientControl(&m_listTemplates, kIdList, 7, 20, 186, 120);
  m_btnCancel.setText("閉じる(&C)");
  AddClientControl(&m_btnCancel, kIdCancel, 141, 148, 52, 14);
  // Each command sends its change at once, so there is nothing left for an OK button to confirm.
  m_btnOK.hide();
  connect(&m_listTemplates, &QTreeWidget::itemDoubleClicked, this, [this] { OnPrintTemplOpen(); });

  QMenu* menu = AddMenu("印刷雛型(&T)");
  AddCommand(menu, kCmdNew, "新規作成(&N)\tCtrl+N", [this] { OnPrintTemplNew(); });
  AddCommand(menu, kCmdOpen, "開く(&O)\tCtrl+O", [this] { OnPrintTemplOpen(); });
  AddCommand(menu, kCmdDelete, "削除(&D)\tCtrl+D", [this] { OnPrintTemplDelete(); });
  menu->addSeparator();
  AddCommand(menu, kCmdDuplicate, "複製(&P)\tCtrl+P", [this] { OnPrintTmplDuplicate(); });
  AddCommand(menu, kCmdRename, "名称変更(&R)\tCtrl+R", [this] { OnPrintTmplRename(); });
  menu->addSeparator();
  AddCommand(menu, kCmdClose, "閉じる(&C)", [this] { OnCancel(); });
  // These four act on a selected line and are disabled without one; new and close need none.
  for (unsigned id : {kCmdOpen, kCmdDelete, kCmdDuplicate, kCmdRename})
    AddCommandUpdate(id, [this](CZvCmdUI& ui) { ui.Enable(m_listTemplates.GetFirstSelectedRow() >= 0); });
}

bool CPrintTemplManageDlg::OnInitDialog() {
  CZvMenuDialogBase::OnInitDialog();
  m_listTemplates.InsertColumn(0, "名称", 300);
  std::string error;
  switch (m_model.Load(error)) {
    case CPrintTemplManageModel::Loaded::kFailed:
      ClientMessage(this, error, mb::kOk);
      break;
    case CPrintTemplManageModel::Loaded::kNone:
      ClientMessage(this, error, mb::kOk);
      // With no templates the dialog closes, but through the event loop, after this function has
      // returned. A failed request instead leaves the dialog open with an empty list.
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

void CPrintTemplManageDlg::ShowError(const std::string& error) { ClientMessage(this, error, mb::kOk); }

void CPrintTemplManageDlg::OnPrintTemplNew() {
  CPrintTemplNewDlg ask(this);
  ask.m_nKind = 5;
  ask.m_strName.clear();
  if (ask.DoModal() != IDOK) return;
  // The name is tested against the loaded lines before the editor opens, so a name already in use
  // is refused before any text has been typed.
  const std::string refusal = m_model.NameRefusal(ask.m_strName);
  if (!refusal.empty()) {
    ClientMessage(this, refusal, mb::kOk | mb::kIconWarning);
    return;
  }
  CPrintTemplEditDlg editor(m_socket, ask.m_nKind, ask.m_strName, this);
  if (editor.DoModal() != IDOK) return;
  // Add takes the record by non-const reference, so it works on a copy of the editor's record.
  DataItemMap record = editor.Record();
  std::string error;
  if (!m_model.Add(ask.m_nKind, ask.m_strName, record, error)) {
    WriteTrace("[CPrintTemplManageDlg::OnPrintTemplNew] 雛型追加失敗\n");
    ShowError(error);
    return;
  }
  // Add appends its line, so the new template is the last row: with 4 lines now, row 3.
  FillList(static_cast<int>(m_model.lines.size()) - 1);
  m_listTemplates.setFocus();
}

void CPrintTemplManageDlg::OnPrintTemplOpen() {
  const int line = m_listTemplates.GetFirstSelectedRow();
  if (line < 0 || line >= static_cast<int>(m_model.lines.size())) return;
  const TemplateLine& chosen = m_model.lines[static_cast<std::size_t>(line)];
  CPrintTemplEditDlg editor(m_socket, chosen.id, chosen.name, PrintItemList(), this);
  std::string error;
  // The update is sent only after OK. The list is not refilled, because an edit changes neither
  // the name nor the order of the lines.
  if (editor.DoModal() == IDOK && !m_model.Update(line, editor.Record(), error)) {
    WriteTrace("[CPrintTemplManageDlg::OnPrintTemplOpen] 印刷雛型データ更新失敗\n");
    ShowError(error);
  }
  m_listTemplates.setFocus();
}

// Cancel and refusal both give an empty string, which makes the callers stop without a word; the
// refusal must therefore be shown here. A refused name ends the command instead of reopening the
// dialog.
std::string CPrintTemplManageDlg::AskName(const std::string& title, const std::string& name) {
  CPrintTemplNameDlg dlg(this);
  dlg.m_strTitle = title;
  dlg.m_strName = name;
  if (dlg.DoModal() != IDOK) return "";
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
  if (ClientMessage(this, "削除してよろしいですか？", mb::kOkCancel | mb::kIconQuestion) != IDOK) return;
  std::string error;
  if (!m_model.Delete(line, error)) {
    WriteTrace("[CPrintTemplManageDlg::OnPrintTemplDelete] 雛型削除失敗\n");
    ShowError(error);
  } else {
    // The selection stays on the line that moved up, or steps back when the last one went. Of 3
    // lines, deleting row 0 selects row 0 again, while deleting row 2 leaves 2 lines and selects
    // row 1. Deleting the sole line passes -1.
    FillList(line < static_cast<int>(m_model.lines.size()) ? line : line - 1);
  }
  m_listTemplates.setFocus();
}

void CPrintTemplManageDlg::OnPrintTmplDuplicate() {
  const int line = m_listTemplates.GetFirstSelectedRow();
  if (line < 0) return;
  const std::string name =
      AskName("複製雛型の名前を入力してください", m_model.lines[static_cast<std::size_t>(line)].name + "の複製");
  if (name.empty()) return;
  std::string error;
  if (!m_model.Duplicate(line, name, error)) {
    WriteTrace("[CPrintTemplManageDlg::OnPrintTmplDuplicate] 雛型複製失敗\n");
    ClientMessage(this, error, mb::kOk);
    return;
  }
  FillList(static_cast<int>(m_model.lines.size()) - 1);
  m_listTemplates.setFocus();
}

void CPrintTemplManageDlg::OnPrintTmplRename() {
  const int line = m_listTemplates.GetFirstSelectedRow();
  if (line < 0) return;
  const std::string name =
      AskName("新しい雛型の名前を入力してください", m_model.lines[static_cast<std::size_t>(line)].name);
  if (name.empty()) return;
  std::string error;
  if (!m_model.Rename(line, name, error)) {
    WriteTrace("[CPrintTemplManageDlg::OnPrintTmplRename] 雛型名更新失敗\n");
    ClientMessage(this, error, mb::kOk);
    return;
  }
  // Rename has moved the line to the end, so the selection follows it there instead of staying at
  // the old row.
  FillList(static_cast<int>(m_model.lines.size()) - 1);
  m_listTemplates.setFocus();
}

// Enter opens a template only while the list has the focus; the Ctrl keys work wherever it is.
// They call the handlers directly, past the enabled state of the menu, which is why the handlers
// test the selection themselves.
bool CPrintTemplManageDlg::PreTranslateKey(QKeyEvent* event) {
  if (event->type() == QEvent::KeyPress && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      focusWidget() == &m_listTemplates) {
    OnPrintTemplOpen();
    return true;
  }
  if (event->type() == QEvent::KeyPress && (event->modifiers() & Qt::ControlModifier)) {
    switch (event->key()) {
      case Qt::Key_N: OnPrintTemplNew(); return true;
      case Qt::Key_O: OnPrintTemplOpen(); return true;
      case Qt::Key_D: OnPrintTemplDelete(); return true;
      case Qt::Key_P: OnPrintTmplDuplicate(); return true;
      case Qt::Key_R: OnPrintTmplRename(); return true;
      default: break;
    }
  }
  return CZvMenuDialogBase::PreTranslateKey(event);
}
