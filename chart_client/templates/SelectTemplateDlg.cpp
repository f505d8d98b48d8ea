/*
 * Lists the templates of one kind and leaves the user's choice in the model, where the caller
 * reads it after OK. The kind decides the path: chart kinds load through the chart template
 * request and are chosen directly, while print kinds load through the print template request and
 * can pass through the editor first. Both requests belong to the document. Rows are inserted in
 * the order of the model's lines, since the selected row is handed to Choose as it is.
 */
#include "SelectTemplateDlg.h"

#include "DovraDoc.h"
#include "ClientMessage.h"
#include "MessageBoxService.h"
#include "PrintTemplEditDlg.h"
#include "Trace.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>

CSelectTemplateDlg::CSelectTemplateDlg(CDovraDoc& doc, int kind, QWidget* parent)
    : CZvMenuDialogBase(kTemplateId, parent), m_doc(doc), m_model(kind) {
  setWindowTitle("雛型の選択");
  SetTemplateSize(200, 150);
  AddClientControl(&m_staticHeading, kIdHeading, 7, 7, 186, 10);
  AddClientControl(&m_listTemplates, kIdList, 7, 20, 186, 100);
  AddClientControl(&m_btnOK, kIdOk, 85, 128, 52, 14);
  AddClientControl(&m_btnCancel, kIdCancel, 141, 128, 52, 14);
  m_btnOK.setText("OK(&O)");
  m_btnCancel.setText("ｷｬﾝｾﾙ(&C)");
  connect(&m_listTemplates, &QTreeWidget::itemDoubleClicked, this, [this] { OnPrintTemplOpen(); });

  // The print templates' menu; making, deleting, copying and renaming
  // belong to the print template manager and stay off here.
  QMenu* menu = AddMenu("印刷雛型(&T)");
  AddCommand(menu, kCmdNew, "新規作成(&N)\tCtrl+N", nullptr);
  AddCommand(menu, kCmdOpen, "開く(&O)\tCtrl+O", [this] { OnPrintTemplOpen(); });
  AddCommand(menu, kCmdDelete, "削除(&D)\tCtrl+D", nullptr);
  menu->addSeparator();
  AddCommand(menu, kCmdDuplicate, "複製(&P)\tCtrl+P", nullptr);
  AddCommand(menu, kCmdRename, "名称変更(&R)\tCtrl+R", nullptr);
  menu->addSeparator();
  AddCommand(menu, kCmdClose, "閉じる(&C)", [this] { OnCancel(); });
  // The null handlers above are never meant to run, so these commands are kept disabled at each
  // menu update.
  for (unsigned id : {kCmdNew, kCmdDelete, kCmdDuplicate, kCmdRename})
    AddCommandUpdate(id, [](CZvCmdUI& ui) { ui.Enable(false); });
}

CSelectTemplateDlg::~CSelectTemplateDlg() = default;

bool CSelectTemplateDlg::OnInitDialog() {
  CZvMenuDialogBase::OnInitDialog();
  WriteTrace("[CSelectTemplateDlg::OnInitDialog] kind = %d\n", m_model.kind);
  const std::string heading = m_model.Heading();
  m_staticHeading.setText(QString::fromStdString(heading));
  m_listTemplates.setAccessibleName(QString::fromStdString(heading));
  m_listTemplates.InsertColumn(0, "名称", 300);
  CPrintTemplateRequest& printRequest = m_doc.PrintTemplate();
  CTemplateRequest& chartRequest = m_doc.Template();
  const bool chart = CSelectTemplateModel::IsChartKind(m_model.kind);
  const bool loaded =
      chart ? m_model.LoadChart([&chartRequest](int kind, std::vector<CTemplate>& list) {
        return chartRequest.GetAllByKind(kind, list);
      })
            : m_model.Load([&printRequest](int kind, std::vector<DataItemMap>& list) {
                return printRequest.GetList(kind, list);
              });
  if (!loaded) {
    WriteTrace("[CSelectTemplateDlg::OnInitDialog] 雛型リスト取得失敗\n");
    std::string text;
    // The two requests have different types, so one is cast to their common base to let the
    // conditional pick the one that failed. The message then comes from that request's own last
    // result.
    CRequestBase& failed = chart ? static_cast<CRequestBase&>(chartRequest) : printRequest;
    ZvMessageBox(this, failed.GetErrorText(text, CRequestBase::kLastResult));
    m_listTemplates.setFocus();
    return false;
  }
  for (std::size_t i = 0; i < m_model.lines.size(); ++i) {
    m_listTemplates.InsertItem(static_cast<int>(i), m_model.lines[i].name);
    m_listTemplates.SetItemData(static_cast<int>(i), m_model.lines[i].id);
  }
  // An empty list has no first item to make current.
  if (!m_model.lines.empty()) m_listTemplates.setCurrentItem(m_listTemplates.topLevelItem(0));
  setWindowTitle(QString::fromStdString(m_model.Title()));
  m_listTemplates.setFocus();
  return false;
}

// Runs the dialog for callers that need only an ID. The dialog object lives until the return, so
// the quiet focus set in OnOK still holds while the events below are handled.
int CSelectTemplateDlg::ChooseTemplate(CDovraDoc& doc, int kind, QWidget* parent) {
  CSelectTemplateDlg choice(doc, kind, parent);
  // The new screen names itself: the window under the choice, which has the
  // focus for a moment in between, is not said.
  choice.m_bQuietReturn = true;
  const int chosen = choice.DoModal() == IDOK ? choice.TemplateId() : 0;
  // The window under the choice takes the keyboard back now, so the screen
  // opened next keeps the focus and is named once.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return chosen;
}

void CSelectTemplateDlg::OnOK() {
  // When Choose rejects the selected row, OK ends the dialog as a cancel, so an IDOK result comes
  // with a chosen template.
  if (!m_model.Choose(m_listTemplates.GetFirstSelectedRow())) {
    EndDialog(IDCANCEL);
    return;
  }
  // Must be set before the base class closes the dialog, as the focus moves back during the
  // closing.
  if (m_bQuietReturn) m_quiet.emplace();
  CZvMenuDialogBase::OnOK();
}

void CSelectTemplateDlg::OnPrintTemplOpen() {
  if (CSelectTemplateModel::IsChartKind(m_model.kind)) {
    OnOK();
    return;
  }
  // The choice is stored before the editor opens, because the editor and the update both take the
  // ID from the model.
  if (!m_model.Choose(m_listTemplates.GetFirstSelectedRow())) {
    EndDialog(IDCANCEL);
    return;
  }
  CPrintTemplEditDlg editor(m_doc.PrintTemplate().Socket(), m_model.chosenId, m_model.chosenName, PrintItemList(),
                            this);
  // Cancelling the editor returns to the list with the dialog still open; another line can then be
  // chosen, which replaces the stored choice.
  if (editor.DoModal() != IDOK) {
    m_listTemplates.setFocus();
    return;
  }
  CPrintTemplateRequest& request = m_doc.PrintTemplate();
  const int result = request.Update(m_model.chosenId, editor.Record());
  // If the server rejects the update, the dialog stays open and the template does not count as
  // chosen.
  if (result != 0) {
    WriteTrace("[CSelectTemplateDlg::OnPrintTemplOpen] 印刷雛型データ更新失敗\n");
    std::string text;
    ClientMessage(this, request.GetErrorText(text, result), mb::kOk);
    m_listTemplates.setFocus();
    return;
  }
  // Calls the base class directly, since the choice was already made above and needs no second
  // look at the selection.
  CZvMenuDialogBase::OnOK();
}

bool CSelectTemplateDlg::PreTranslateKey(QKeyEvent* event) {
  // Enter is caught only while the list has the focus; elsewhere it goes to the base class. For a
  // print kind it therefore opens the editor, unlike the OK button.
  if (event->type() == QEvent::KeyPress && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      focusWidget() == &m_listTemplates) {
    OnPrintTemplOpen();
    return true;
  }
  return CZvMenuDialogBase::PreTranslateKey(event);
}
