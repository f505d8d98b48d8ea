/*
 * Lists people with name, postal code and address and prints address pages for the checked ones.
 * ShowTargetList prepares the window, lets the model build its targets and fills the list; row n
 * of the list then stands for targets[n] of the model. The check boxes live in the list until
 * TakeChecks copies them to the model, which has to happen before the model counts or redraws
 * targets. OnFilePrint checks the targets, fetches the print data and runs an engine that calls
 * back into the model. The view is registered with the document, so a changed person reaches it
 * through OnUpdate.
 */
#include "PrintHagakiAtenaView.h"

#include "PrintScreenHost.h"
#include "VoiceReader.h"
#include "DovraDoc.h"
#include "DovraIds.h"
#include "FormatPrintRun.h"
#include "MessageBoxService.h"
#include "QueuedCall.h"
#include "PrintScreenSupport.h"
#include "ScreenSupport.h"
#include "Trace.h"
#include "ZvInputScope.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace {

// The numbers follow the order in which OnInitialUpdate inserts the columns. A further column also
// needs the column count tested there raised, or the columns would be rebuilt at each showing.
constexpr int kColumnName = 0;
constexpr int kColumnCode = 1;
constexpr int kColumnAddress = 2;

}  // namespace

CPrintHagakiAtenaView::CPrintHagakiAtenaView(IPrintScreenHost& app, CDovraDoc& document, QWidget* parent)
    : CZvFormViewBase(kTemplateId, parent),
      m_btnPrint("印刷(&P)"),
      m_btnClose("閉じる(&C)"),
      m_app(app),
      m_doc(document),
      m_source(document) {
  m_model.printerName = app.PrinterName();
  SetTemplateSize(420, 220);
  m_staticCount.setText("印刷対象の一覧");
  AddControl(&m_staticCount, kIdCountLabel, 7, 7, 300, 18);
  AddControl(&m_listTargets, kIdList, 7, 27, 406, 166);
  AddControl(&m_btnPrint, kIdPrint, 305, 199, 52, 14);
  AddControl(&m_btnClose, kIdClose, 361, 199, 52, 14);
  m_listTargets.setAccessibleName("印刷対象の一覧");
  setWindowTitle(CHagakiAtenaModel::kTitle);
  // The keyboard goes to the list and the buttons, never to the scrolling form.
  setFocusPolicy(Qt::NoFocus);
  QObject::connect(&m_btnPrint, &QPushButton::clicked, this, [this] { OnFilePrint(); });
  QObject::connect(&m_btnClose, &QPushButton::clicked, this, [this] { OnClose(); });
  m_doc.AddView(this);
}

CPrintHagakiAtenaView::~CPrintHagakiAtenaView() {
  // Undoes the AddView of the constructor; otherwise the document would go on sending updates to a
  // view that is gone.
  m_doc.RemoveView(this);
  m_app.Voice().StopRead();
}

void CPrintHagakiAtenaView::SetTemplate(int kind, int templateId, const std::string& name) {
  m_model.kind = kind;
  m_model.templateId = templateId;
  m_model.templateName = name;
}

// Also serves as a reset: ShowTargetList calls it for each showing, so everything here has to bear
// being run again.
void CPrintHagakiAtenaView::OnInitialUpdate() {
  CZvFormViewBase::OnInitialUpdate();
  // The view stays hidden while the list is emptied and filled; ShowTargetList shows it when the
  // rows are in.
  hide();
  setWindowTitle(CHagakiAtenaModel::kTitle);
  if (QWidget* frame = parentWidget()) frame->setWindowTitle(CHagakiAtenaModel::kTitle);
  m_listTargets.SetCheckBoxes(true);
  m_model.LoadPrintSettings(m_app.PrintSettings());
  // List and targets are emptied together because a row number is used as the index into targets.
  m_listTargets.DeleteAllItems();
  m_model.targets.clear();
  // A new tree widget starts with one column, so the count goes to zero before the three are
  // inserted. On a later call the three are already there and stay.
  if (m_listTargets.columnCount() != 3) {
    m_listTargets.setColumnCount(0);
    m_listTargets.InsertColumn(kColumnName, "名前", 220);
    m_listTargets.InsertColumn(kColumnCode, "郵便番号", 130);
    m_listTargets.InsertColumn(kColumnAddress, "住所", 500);
  }
  if (m_source.GetClinicInfo(m_model.clinic) != 0) {
    ZvMessageBox(this, m_source.LastErrorText());
    return;
  }
  InitLayout(parentWidget());
  // The list grows with the window; the buttons keep to its lower right corner.
  m_layout.AddAnchor(&m_listTargets, 1, 1, 1, 1);
  m_layout.AddAnchor(&m_btnPrint, 0, 0, 1, 1);
  m_layout.AddAnchor(&m_btnClose, 0, 0, 1, 1);
}

// The order matters: the reset empties list and targets, the build fills them, and only then do
// the view and its frame appear. Either flag maximizes the frame. Without an MDI frame around it
// the view is simply shown.
void CPrintHagakiAtenaView::ShowTargetList(bool maximize, bool second) {
  OnInitialUpdate();
  BuildTargetList();
  show();
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    if (maximize || second) frame->showMaximized();
    else frame->show();
    frame->raise();
    if (frame->mdiArea()) frame->mdiArea()->setActiveSubWindow(frame);
  }
  m_listTargets.setFocus();
  // The window that opened the view may get the activation back once the
  // template choice has closed; the list keeps the keyboard all the same.
  QPointer<CZvVListCtrl> list = &m_listTargets;
  PostCall(this, [list] {
    if (list && list->isVisible()) list->setFocus(Qt::OtherFocusReason);
  });
}

// The row must exist both in the list and in targets. The person's ID is stored as the row's item
// data, which is how OnUpdate, OnOpenRecord and ReadRowAloud find the person of a row.
void CPrintHagakiAtenaView::ShowRow(int row) {
  const HagakiTarget& target = m_model.targets[static_cast<std::size_t>(row)];
  m_listTargets.SetItemText(row, kColumnName, target.name);
  m_listTargets.SetItemText(row, kColumnCode, target.postalCode);
  m_listTargets.SetItemText(row, kColumnAddress, target.address);
  m_listTargets.SetItemData(row, target.personId);
  m_listTargets.SetCheck(row, target.checked);
}

void CPrintHagakiAtenaView::BuildTargetList() {
  std::vector<int> ids;
  // A set person ID gives a list of one. With -1 the opener's callback supplies the IDs, and
  // without a callback the model is asked with an empty list.
  if (m_model.personId != -1) ids.push_back(m_model.personId);
  else if (personIdList) ids = personIdList();
  std::string message;
  const bool built = m_model.BuildTargetList(m_source, ids, message);
  // Starts at the present row count and so appends just the missing rows: with 3 rows shown and 5
  // targets it adds rows 3 and 4. After the reset in OnInitialUpdate it starts at 0.
  for (std::size_t row = static_cast<std::size_t>(m_listTargets.GetItemCount()); row < m_model.targets.size();
       ++row) {
    m_listTargets.InsertItem(static_cast<int>(row), m_model.targets[row].name);
    ShowRow(static_cast<int>(row));
  }
  // Rows for the targets the model did gather are in the list by now; after a failure the count
  // label and its speech are left out.
  if (!built) {
    ZvMessageBox(this, message);
    return;
  }
  // Makes the first row current when none is, so that the commands for the selected row have one
  // to work on.
  if (m_listTargets.GetItemCount() > 0 && !m_listTargets.currentItem())
    m_listTargets.setCurrentItem(m_listTargets.topLevelItem(0));
  const std::string label = m_model.CountLabel();
  // The line break that ends the count takes a line of its own at the
  // form's size and would push the count up out of its box: it is not shown.
  m_staticCount.setText(QString::fromStdString(label).trimmed());
  m_listTargets.setAccessibleDescription(QString::fromStdString(label));
  m_app.Voice().ReadText(label, 0, 0);
}

void CPrintHagakiAtenaView::OnUpdate(CZvView* sender, int hint, const HintPayload& payload) {
  if (hint == dovra::ID_PERSON_CHANGED) {
    // Both steps can give null: the payload may hold another alternative, and the record may not
    // be a DataItemMap. Such an update is dropped.
    const auto* record = std::get_if<Serializable*>(&payload);
    const auto* person = record ? dynamic_cast<const DataItemMap*>(*record) : nullptr;
    if (!person) return;
    // ShowRow writes the model's check back into the list. Without taking the boxes first, one
    // that was changed since the last take would jump back.
    TakeChecks();
    const DataItem* id = person->Find("ID");
    if (!id || !m_model.UpdatePerson(*person)) return;
    // The search does not stop at the first hit, so a person with several rows has each of them
    // redrawn.
    for (int row = 0; row < m_listTargets.GetItemCount(); ++row)
      if (m_listTargets.GetItemData(row) == id->GetInt()) ShowRow(row);
    return;
  }
  CZvFormViewBase::OnUpdate(sender, hint, payload);
}

// Copies the boxes into the model by row number and stops at the shorter of the two lists.
void CPrintHagakiAtenaView::TakeChecks() {
  for (int row = 0; row < m_listTargets.GetItemCount() && row < static_cast<int>(m_model.targets.size()); ++row)
    m_model.targets[static_cast<std::size_t>(row)].checked = m_listTargets.GetCheck(row);
}

void CPrintHagakiAtenaView::OnFilePrint() {
  TakeChecks();
  std::string message;
  // The result doubles as page count and verdict: zero means that nothing is printed and that the
  // message tells why.
  const int pages = m_model.CheckTargets(message);
  if (pages == 0) {
    ZvMessageBox(this, message);
    return;
  }
  PrintFormatSet set;
  if (!m_model.FetchPrintData(m_source, set, message)) {
    ZvMessageBox(this, message);
    return;
  }
  CFormatPrint engine(CFormatPrint::kLayoutSheet);
  // The model goes in together with its static DataCallback, so the engine can ask it for data
  // while it prints. The model is a member and outlives the local engine.
  engine.SetFormat(&m_model, set, m_model.shiftX, m_model.shiftY, CHagakiAtenaModel::DataCallback);
  const FormatPrintOutcome outcome = RunFormatPrint(this, engine, m_model.printerName, m_model.paperSize, pages);
  if (outcome.status == FormatPrintOutcome::kPrinted) {
    TakePrintedPrinter(m_app, outcome, {m_model.printerName, m_model.paperSize, m_model.shiftX, m_model.shiftY});
    // Closing comes last and is followed by the return, so the view is not used again after its
    // window has closed.
    OnClose();
    return;
  }
  if (outcome.status == FormatPrintOutcome::kFailed) AfterFailedPrint(engine.LastResult(), engine.items, set.values);
}

void CPrintHagakiAtenaView::AfterFailedPrint(int lastResult, const PrintItemList& items, const DataItemMap& values) {
  switch (StepAfterFailure(lastResult)) {
    case PrintFailureStep::kNoPrinterMessage: ZvMessageBox(this, kNoPrinterText); break;
    case PrintFailureStep::kJobRefusedMessage: TellJobRefused(this); break;
    case PrintFailureStep::kPrintSetup: OnPrintSetup(); break;
    case PrintFailureStep::kCorrectText: {
      std::string item;
      bool sender = false;
      // FindOverrun names the text that did not fit and tells whose it is. That decides where it
      // can be corrected: the sender's texts are in the template, the others in a person's record.
      if (!CHagakiAtenaModel::FindOverrun(items, item, sender)) break;
      if (!sender) {
        // The record opens at the item in question and the template stays untouched. A change
        // announced as ID_PERSON_CHANGED comes back into the list through OnUpdate.
        if (openPersonal) openPersonal(m_model.current, item);
        break;
      }
      // As a copy is edited, a cancelled edit changes nothing. A confirmed one is stored in the
      // template, which the next OnFilePrint fetches anew.
      DataItemMap edited = values;
      if (!editTemplate || !editTemplate(window(), m_model.templateId, m_model.templateName, items, edited)) break;
      if (m_source.UpdateTemplate(m_model.templateId, edited) != 0) {
        WriteTrace("[CPrintHagakiAtenaView::OnFilePrint] 印刷雛型更新失敗\n");
        ZvMessageBox(this, m_source.LastErrorText());
      }
      break;
    }
    case PrintFailureStep::kNothing: break;
  }
}

void CPrintHagakiAtenaView::OnPrintSetup() {
  // The choice is expected in these model fields, from which the next statement saves; a cancelled
  // setup skips the save.
  if (!RunScreenPrintSetup(m_app, this, {m_model.printerName, m_model.paperSize, m_model.shiftX, m_model.shiftY}))
    return;
  m_model.SavePrintSettings(m_app.PrintSettings());
}

void CPrintHagakiAtenaView::OnOpenRecord() {
  const int row = m_listTargets.GetFirstSelectedRow();
  if (row < 0) return;
  // The person is loaded into the application's shared work record, which openPersonal then
  // receives. The empty name below asks for no particular item.
  if (m_source.GetPerson(static_cast<int>(m_listTargets.GetItemData(row)), m_app.WorkPerson()) != 0) {
    ZvMessageBox(this, m_source.LastErrorText());
    return;
  }
  if (openPersonal) openPersonal(m_app.WorkPerson(), std::string());
}

// Sets the boxes first and then copies them to the model in one go, so list and model agree again.
void CPrintHagakiAtenaView::OnCheckAll(bool checked) {
  for (int row = 0; row < m_listTargets.GetItemCount(); ++row) m_listTargets.SetCheck(row, checked);
  TakeChecks();
}

void CPrintHagakiAtenaView::OnToggleReadAll() { m_model.readAll = !m_model.readAll; }

void CPrintHagakiAtenaView::OnClose() {
  m_app.Voice().StopRead();
  // Inside an MDI area the frame has to be closed, or it would stay behind empty.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->close();
  else close();
}

void CPrintHagakiAtenaView::ReadRowAloud(int row) {
  // The list holds just three columns, so the full record is fetched for reading. It goes into a
  // local person and leaves the shared work record alone.
  CPerson person;
  if (m_source.GetPerson(static_cast<int>(m_listTargets.GetItemData(row)), person) != 0) {
    ZvMessageBox(this, m_source.LastErrorText());
    return;
  }
  person.ReadAloud(m_app.Voice());
}

bool CPrintHagakiAtenaView::PreTranslateKey(QKeyEvent* event) {
  // The mask drops other flags such as the keypad one, so an arrow key on the numeric pad counts
  // as a key without modifiers.
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  // Reading waits for the release of the key, because the press moves the selection and the row is
  // then the new one. With readAll off or no row selected, the key goes on to the base class.
  if (event->type() == QEvent::KeyRelease && mods == Qt::NoModifier &&
      (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
    const int row = m_listTargets.GetFirstSelectedRow();
    if (m_model.readAll && row >= 0) {
      ReadRowAloud(row);
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress && mods == Qt::ControlModifier) {
    switch (event->key()) {
      case Qt::Key_O: OnOpenRecord(); return true;
      case Qt::Key_P: OnFilePrint(); return true;
      // In this view Ctrl+C closes the window, as the menu text says; it does not copy.
      case Qt::Key_C: OnClose(); return true;
      default: break;
    }
  }
  if (event->type() == QEvent::KeyPress &&
      (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier))) {
    // A key press has no mouse position, so the menu opens just inside the view's upper left
    // corner.
    ShowMenu(mapToGlobal(QPoint(20, 20)));
    return true;
  }
  return CZvFormViewBase::PreTranslateKey(event);
}

void CPrintHagakiAtenaView::contextMenuEvent(QContextMenuEvent* event) { ShowMenu(event->globalPos()); }

// The menu is built anew for each call, so the state of the open command and the readAll check
// mark are current. The key names after the tabs are display text; PreTranslateKey does the work
// for them.
void CPrintHagakiAtenaView::ShowMenu(const QPoint& at) {
  QMenu menu(this);
  QMenu* data = menu.addMenu("データ(&D)");
  data->addAction("開く(&O)...\tCtrl+O", this, [this] { OnOpenRecord(); })
      ->setEnabled(m_listTargets.GetFirstSelectedRow() >= 0);
  data->addAction("印刷設定(&S)...", this, [this] { OnPrintSetup(); });
  data->addAction("印刷(&P)...\tCtrl+P", this, [this] { OnFilePrint(); });
  data->addAction("閉じる(&C)\tCtrl+C", this, [this] { OnClose(); });
  QMenu* select = menu.addMenu("選択(&S)");
  select->addAction("すべてチェックする(&A)", this, [this] { OnCheckAll(true); });
  select->addAction("チェックをすべて解除する(&R)", this, [this] { OnCheckAll(false); });
  QMenu* guide = menu.addMenu("ガイド設定(&G)");
  QAction* readAll = guide->addAction("選択データの項目をすべて読み上げる(&A)", this, [this] { OnToggleReadAll(); });
  readAll->setCheckable(true);
  readAll->setChecked(m_model.readAll);
  menu.exec(at);
}
