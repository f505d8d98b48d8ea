#include "LeftView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <any>
#include <utility>

#include "AppContext.h"
#include "ClientSocket.h"
#include "DovraDoc.h"
#include "DovraIniFile.h"
#include "DovraIds.h"
#include "MessageBoxService.h"
#include "PaneView.h"
#include "QueuedCall.h"
#include "ScreenSupport.h"
#include "Trace.h"
#include "TreeHost.h"
#include "TreeNodeInfo.h"
#include "VoiceReader.h"
#include "WindowHelpers.h"
#include "ZvKeyRouter.h"

using namespace dovra;

namespace {
// How long a rebuild after a save waits for "保存しました。" to be heard.
constexpr int kSavedSpeechMs = 3000;
}  // namespace

CLeftView::CLeftView(ITreeHost& app, CDovraDoc& document, QWidget* parent)
    : QTreeWidget(parent), m_app(app), m_doc(document), m_source(document.Person(), document.IniDovra(), document.Dovra(), document.Search()), m_model(m_source) {
  setAccessibleName(QString::fromUtf8(kName));
  HideTreeHeader(this);
  setRootIsDecorated(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // One row per scroll step, so the scroll bar's value is the top row.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  m_model.onMessage = [this](const std::string& text) { ShowMessage(text); };
  m_model.onSpeak = [](const std::string& text) { ZvSpeak(text); };
  m_model.errorText = [this](int code) { return m_app.GetErrorText(code); };
  m_model.onAskYesNo = [this](const std::string& text) {
    return AppContext().MessageBoxes().Show(this, text, AppContext().ProductName(), mb::kYesNo | mb::kIconQuestion) ==
           IDYES;
  };
  m_model.onRegister = [this](const std::string& column, const std::string& value) {
    if (onRegisterPerson) onRegisterPerson(column, value);
  };
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current) { OnCurrentChanged(current); });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { OnScrolled(); });
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    if (PatientTreeNode* node = NodeOf(item); node && !m_syncing) node->expanded = true;
    if (item == currentItem() && hasFocus() && !m_syncing) ZvSayExpanded(true);
  });
  connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    if (PatientTreeNode* node = NodeOf(item); node && !m_syncing) node->expanded = false;
    if (item == currentItem() && hasFocus() && !m_syncing) ZvSayExpanded(false);
  });
  m_doc.AddView(this);
}

CLeftView::~CLeftView() {
  m_app.Ini().SetDispOrder(m_nSortKind, m_nSortDirection);
  m_bSelectReady = false;
  m_doc.RemoveView(this);
}

void CLeftView::ApplyColors() {
  ::ApplyColors(this, AppFontColor(), AppBackColor());
  ::ApplyColors(viewport(), AppFontColor(), AppBackColor());
}

void CLeftView::OnInitialUpdate() {
  if (!m_bInitialized) {
    CDovraIniFile& ini = m_app.Ini();
    m_nExpandLevel = ini.GetExpandLevel();
    m_nLabelPrefix = ini.GetTreePrefix();
    m_bLabelAddress = ini.GetTreeAddr();
    ini.GetDispOrder(m_nSortKind, m_nSortDirection);
    setFont(MakePointFont("MS UI Gothic", CDovraIniFile::kStartFontSize));
    ApplyColors();
    m_bInitialized = true;
  }
  setFocus(Qt::OtherFocusReason);
}

namespace {
template <class Record>
const Record* RecordOf(const HintPayload& payload) {
  auto* object = std::get_if<Serializable*>(&payload);
  return object ? dynamic_cast<const Record*>(*object) : nullptr;
}

const TreeNodeInfo* NodeInfoOf(const HintPayload& payload) {
  auto* any = std::get_if<std::any>(&payload);
  if (!any) return nullptr;
  if (auto* info = std::any_cast<TreeNodeInfo*>(any)) return *info;
  if (auto* info = std::any_cast<const TreeNodeInfo*>(any)) return *info;
  return nullptr;
}
}  // namespace

bool CLeftView::UnlistedPaneRecord(int hint, const HintPayload& payload) const {
  const int kind = hint == ID_PERSON_CHANGED     ? PatientTreeModel::kPerson
                   : hint == ID_INIDOVRA_CHANGED ? PatientTreeModel::kIniDovra
                   : hint == ID_REDOVRA_CHANGED  ? PatientTreeModel::kReDovra
                                                 : 0;
  const TreeNodeInfo& shown = m_app.ShownNode();
  const auto* record = RecordOf<CDovraDataBase>(payload);
  const DataItem* id = record ? record->Find("ID") : nullptr;
  if (!kind || shown.kind != kind || !id) return false;
  const int shownId = kind == PatientTreeModel::kPerson ? shown.personId : shown.recordId;
  return id->GetInt() == shownId && !m_model.FindNode(shown);
}

void CLeftView::ShowMessage(const std::string& text) {
  AppContext().MessageBoxes().Show(this, text, AppContext().ProductName(), mb::kOk | mb::kIconError);
}

int CLeftView::VisibleRows() const {
  int rowHeight = sizeHintForRow(0);
  if (rowHeight <= 0) rowHeight = fontMetrics().height() + 2;
  return std::max(1, viewport()->height() / rowHeight - 2);
}

void CLeftView::Reset() {
  m_bSelectReady = false;
  m_model.ClearTree();
  m_model.shown.Clear();
  ClearTree();
}

void CLeftView::ApplySettings() {
  m_model.sortKind = m_nSortKind;
  m_model.sortDirection = m_nSortDirection;
  m_model.labelPrefix = m_nLabelPrefix;
  m_model.labelAddress = m_bLabelAddress;
  m_model.expandLevel = m_nExpandLevel;
}

int CLeftView::Build(const std::function<int()>& load) {
  WaitScope wait(*this);
  ApplySettings();
  m_bSelectReady = false;
  int result = load();
  if (result == 0) result = m_model.MakeTree(VisibleRows());
  m_model.top = m_model.FirstTop();
  // After a rebuild no node has the caret until the user moves it.
  Sync(nullptr);
  m_bSelectReady = true;
  // A new patient form opened for an unknown link keeps the focus.
  if (result != -2) setFocus(Qt::OtherFocusReason);
  return result;
}

int CLeftView::LoadAndBuild(bool quiet) {
  return Build([&] { return m_model.DoLoad(quiet); });
}

int CLeftView::DoLoadPerson(const std::string& text) {
  if (m_waiting > 0) {
    m_pendingLink = text;
    m_linkPending = true;
    return 1;
  }
  // The record the data pane holds goes with the tree the link rebuilds.
  if (!ReleasePane()) return -1;
  Reset();
  m_model.mode = 0;
  return Build([&] { return m_model.DoLoadPerson(text); });
}

CLeftView::WaitScope::~WaitScope() {
  if (--m_view.m_waiting > 0 || !m_view.m_linkPending) return;
  CLeftView* view = &m_view;
  PostCall(view, [view] { view->TakeUpLink(); });
}

void CLeftView::TakeUpLink() {
  if (!m_linkPending || m_app.IsClosing()) return;
  if (RequestWaiting()) return Postpone(&CLeftView::TakeUpLink);
  m_linkPending = false;
  DoLoadPerson(m_pendingLink);
}

bool CLeftView::RequestWaiting() const {
  return m_waiting > 0 || m_app.Socket().IsWaiting();
}

void CLeftView::Postpone(void (CLeftView::*step)()) {
  // A timer, not a posted call: a posted call would come round at once and
  // keep the wait's event loop spinning.
  constexpr int kRetryMs = 20;
  QTimer::singleShot(kRetryMs, this, [this, step] { (this->*step)(); });
}

PatientTreeNode* CLeftView::NodeOf(const QTreeWidgetItem* item) const {
  auto it = m_nodes.find(item);
  return it == m_nodes.end() ? nullptr : it->second;
}

QTreeWidgetItem* CLeftView::ItemOf(const PatientTreeNode* node) const {
  for (const auto& [item, n] : m_nodes)
    if (n == node) return const_cast<QTreeWidgetItem*>(item);
  return nullptr;
}

void CLeftView::AddItem(QTreeWidgetItem* parent, PatientTreeNode& node) {
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  const QString label = QString::fromStdString(node.label);
  item->setText(0, label);
  item->setData(0, Qt::AccessibleTextRole, label);
  m_nodes[item] = &node;
  for (auto& child : node.children) AddItem(item, *child);
  item->setExpanded(node.expanded);
}

void CLeftView::ForgetItems(const QTreeWidgetItem* item) {
  for (int i = 0; i < item->childCount(); ++i) {
    ForgetItems(item->child(i));
    m_nodes.erase(item->child(i));
  }
}

void CLeftView::SyncChildren(PatientTreeNode& node) {
  QTreeWidgetItem* item = ItemOf(&node);
  if (!item) return Sync(&node);
  m_syncing = true;
  ForgetItems(item);
  qDeleteAll(item->takeChildren());
  for (auto& child : node.children) AddItem(item, *child);
  item->setExpanded(node.expanded);
  m_syncing = false;
}

void CLeftView::Sync(PatientTreeNode* caret) {
  m_syncing = true;
  setUpdatesEnabled(false);
  QTreeWidget::clear();
  m_nodes.clear();
  for (auto& person : m_model.Root().children) AddItem(nullptr, *person);
  executeDelayedItemsLayout();  // the scroll range follows the new rows
  const int topRow = m_model.top ? m_model.VisibleRowOf(m_model.top) : 0;
  verticalScrollBar()->setValue(std::max(0, topRow));
  if (QTreeWidgetItem* item = ItemOf(caret)) {
    setCurrentItem(item);
    scrollToItem(item);
  }
  m_lastScroll = verticalScrollBar()->value();
  m_model.top = m_model.NodeAtRow(m_lastScroll);
  setUpdatesEnabled(true);
  m_syncing = false;
}

void CLeftView::SendSelected(const PatientTreeNode& node) {
  CDovraDataBase* record = nullptr;
  int hint = 0;
  switch (node.info.kind) {
    case PatientTreeModel::kPerson: record = &m_model.workPerson, hint = ID_PERSON_SELECTED; break;
    case PatientTreeModel::kIniDovra: record = &m_model.workIniDovra, hint = ID_INIDOVRA_SELECTED; break;
    case PatientTreeModel::kReDovra: record = &m_model.workReDovra, hint = ID_REDOVRA_SELECTED; break;
    default: return;
  }
  WriteTrace("[CLeftView::OnSelectTree] ○ 表示 nKind = %d ID = %s\n", node.info.kind,
             record->ItemText("ID").c_str());
  if (onShowRecordPane) onShowRecordPane(node.info.kind);
  m_doc.UpdateAllViews(this, hint, static_cast<Serializable*>(record));
}

void CLeftView::OnCurrentChanged(QTreeWidgetItem* current) {
  if (m_syncing) return;
  const PatientTreeNode* node = NodeOf(current);
  m_pendingCaret = node ? node->info : TreeNodeInfo();
  if (m_movePending) return;
  m_movePending = true;
  PostCall(this, [this] { HandleMove(); });
}

void CLeftView::HandleMove() {
  // A move that would fetch while the program closes would hold the close up.
  if (m_app.IsClosing()) return;
  if (RequestWaiting() && !m_moving) {
    // Taken up once the answer is in, where the caret is by then.
    return Postpone(&CLeftView::HandleMove);
  }
  m_movePending = false;
  if (const PatientTreeNode* now = NodeOf(currentItem())) m_pendingCaret = now->info;
  // A move made while another one waits for the server is taken up after it.
  if (m_moving || !m_bSelectReady) return;
  PatientTreeNode* node = m_model.FindNode(m_pendingCaret);
  if (!node || !m_model.SelectReady() || node == m_model.FindNode(m_caretInfo)) return;
  WaitScope wait(*this);
  m_moving = true;
  const TreeNodeInfo target = node->info;
  if (!LeavePaneAllowed()) {
    m_moving = false;
    return;
  }
  m_moving = false;
  // A save tells the views, and the tree may have changed meanwhile.
  node = m_model.FindNode(target);
  if (!node) return;
  if (QTreeWidgetItem* item = ItemOf(node); item && currentItem() != item) {
    m_syncing = true;
    setCurrentItem(item);
    m_syncing = false;
  }
  if (!m_model.SelChanging(m_model.FindNode(m_caretInfo), node)) return;
  TakeScroll();
  m_moving = true;
  m_caretInfo = node->info;
  m_app.CurrentSelection() = node->info;
  ZvSpeakFocus(node->label);  // where the cursor lands: a reader that reads the focus says it
  if (!isActiveWindow()) m_nodeSaidAway = node->label;
  LoadNode(*node);
  m_moving = false;
  if (!m_model.FirstTop()) {
    m_app.CurrentSelection().Clear();
    ShowEmptyPane();
  }
  // The caret moved on while the server was asked: take up where it is now.
  const PatientTreeNode* now = NodeOf(currentItem());
  if (now && now->info.kind && !m_movePending &&
      (now->info.kind != m_caretInfo.kind || now->info.personId != m_caretInfo.personId ||
       now->info.iniDovraId != m_caretInfo.iniDovraId || now->info.recordId != m_caretInfo.recordId))
    OnCurrentChanged(currentItem());
}

bool CLeftView::TakeScroll() {
  const int value = verticalScrollBar()->value();
  if (value == m_lastScroll) return false;
  m_lastScroll = value;
  m_model.top = m_model.NodeAtRow(value);
  return true;
}

IPaneView* CLeftView::EditedPane() const {
  IPaneView* pane = dataPane ? dataPane() : nullptr;
  return pane && pane->HasUnsavedEdits() ? pane : nullptr;
}

bool CLeftView::AskToSavePane(IPaneView& pane) {
  const int answer = AppContext().MessageBoxes().Show(this, "保存しますか？", AppContext().ProductName(),
                                                        mb::kYesNoCancel | mb::kIconQuestion);
  if (answer != IDYES) return answer == IDNO;
  // The window comes back while the save waits for the server: what is
  // said next is the saving, then where the keyboard lands.
  m_bSavingToLeave = true;
  const bool saved = pane.SaveEdits();
  m_bSavingToLeave = false;
  return saved;
}

bool CLeftView::LeavePaneAllowed() {
  IPaneView* pane = EditedPane();
  if (!pane) return true;
  // The question is about the record being left: the caret stands on it
  // while it is asked, and goes where the user moved it only once the
  // answer lets it. The keyboard stays in the tree either way.
  m_syncing = true;
  if (QTreeWidgetItem* item = ItemOf(m_model.FindNode(m_caretInfo))) setCurrentItem(item);
  m_syncing = false;
  const bool allowed = AskToSavePane(*pane);
  setFocus(Qt::OtherFocusReason);
  return allowed;
}

bool CLeftView::ReleasePane() {
  IPaneView* pane = EditedPane();
  if (!pane) return true;
  // A link that arrives while the question waits is taken up after it.
  WaitScope wait(*this);
  QPointer<QWidget> back = QApplication::focusWidget();
  if (!AskToSavePane(*pane)) {
    if (back) back->setFocus(Qt::OtherFocusReason);
    return false;
  }
  // The saving is heard whole before the rebuild says what it found.
  if (!m_app.IsClosing()) m_app.Voice().WaitRead(kSavedSpeechMs);
  return true;
}

void CLeftView::OnScrolled() {
  if (m_syncing || m_scrollPending) return;
  m_scrollPending = true;
  PostCall(this, [this] { HandleScroll(); });
}

void CLeftView::HandleScroll() {
  if (m_app.IsClosing()) return;
  if (RequestWaiting()) return Postpone(&CLeftView::HandleScroll);
  m_scrollPending = false;
  if (m_model.Root().children.empty()) return;
  const int before = m_lastScroll;
  if (!TakeScroll()) return;
  const bool down = m_lastScroll > before;
  WaitScope wait(*this);
  const int rowsBefore = m_model.VisibleCount();
  m_model.UpdateVisibleRegion(down ? 5 : 4, nullptr, VisibleRows());
  if (m_model.VisibleCount() != rowsBefore) Sync(NodeOf(currentItem()));
}

void CLeftView::OnReturn() {
  if (m_app.IsClosing() || m_moving || m_movePending || RequestWaiting()) return;
  PatientTreeNode* node = NodeOf(currentItem());
  if (!node || !node->info.kind) return;
  // Reading the record again would drop what the pane holds unsaved.
  if (!LeavePaneAllowed()) return;
  node = NodeOf(currentItem());
  if (!node) return;
  WaitScope wait(*this);
  m_moving = true;
  const bool loaded = LoadNode(*node);
  m_moving = false;
  if (loaded && activateDataPane) activateDataPane();
}

bool CLeftView::LoadNode(PatientTreeNode& node) {
  const int rowsBefore = m_model.VisibleCount();
  const std::size_t childrenBefore = node.children.size();
  if (m_model.SelectNode(node, VisibleRows()) == 0) {
    m_caretInfo = node.info;  // now filled
    m_app.CurrentSelection() = m_model.selection;
    m_app.ShownNode() = m_model.shown;
    // Filling may have added rows under the node or below it; charts added
    // under a closed node need only the node's own rows.
    if (m_model.VisibleCount() != rowsBefore) Sync(&node);
    else if (node.children.size() != childrenBefore) SyncChildren(node);
    SendSelected(node);
    return true;
  }
  if (PatientTreeNode* caret = m_model.requestedCaret) {
    // The record was gone: its node went, and the caret goes on to the next.
    m_caretInfo.Clear();
    Sync(nullptr);
    if (QTreeWidgetItem* item = ItemOf(caret)) setCurrentItem(item);
  } else if (!m_model.FindNode(m_caretInfo)) {
    Sync(nullptr);
  }
  return false;
}

void CLeftView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    m_app.Voice().StopRead();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
    OnReturn();
    return;
  }
  if (event->key() == Qt::Key_Down) {
    QTreeWidgetItem* item = currentItem() ? currentItem() : topLevelItem(0);
    if (item && !itemBelow(item)) {
      WaitScope wait(*this);
      const int added = m_model.AddPersonNodes(NodeOf(item), VisibleRows());
      if (m_model.requestedCaret) {
        PatientTreeNode* caret = m_model.requestedCaret;
        Sync(NodeOf(currentItem()));
        setCurrentItem(ItemOf(caret));
      }
      if (added > 0) return;
    }
  }
  QTreeWidget::keyPressEvent(event);
}

void CLeftView::resizeEvent(QResizeEvent* event) {
  QTreeWidget::resizeEvent(event);
  if (m_app.IsClosing() || !m_bSelectReady || m_model.Root().children.empty()) return;
  WaitScope wait(*this);
  m_model.UpdateVisibleRegion(2, nullptr, VisibleRows());
  Sync(NodeOf(currentItem()));
}

void CLeftView::OnUpdate(CZvView*, int hint, const HintPayload& payload) {
  WaitScope wait(*this);
  const int* number = std::get_if<int>(&payload);
  PatientTreeNode* caret = nullptr;
  if (UnlistedPaneRecord(hint, payload)) {
    // The data pane kept a record the tree no longer lists (its edits
    // outlived the server's stopping): saved, it has no node to change, and
    // that is no failure.
    m_bLoadFailed = 0;
    return;
  }
  switch (hint) {
    case ID_SEARCH_BY_NAME: {
      if (!ReleasePane()) return;
      Reset();
      const std::string* text = std::get_if<std::string>(&payload);
      m_model.nameSearch = text ? *text : std::string();
      m_model.mode = 0;
      LoadAndBuild(false);
      return;
    }
    case ID_LINK_SELECT_PERSON:
      if (const auto* text = std::get_if<std::string>(&payload)) {
        // Taken up once this hint is over, like a link that arrives while
        // the tree waits for the server.
        m_pendingLink = *text;
        m_linkPending = true;
      }
      return;
    case ID_CONDITION_SEARCH: {
      m_model.mode = 1;
      const auto* conditions = RecordOf<CSearchConditions>(payload);
      if (!conditions) return;
      m_model.conditions = *conditions;
      if (!conditions->HasActiveCondition()) return;
      LoadAndBuild(false);
      return;
    }
    case ID_APP_CLOSING:
      Reset();
      m_bSelectReady = true;
      return;
    case ID_TREE_PREFIX_CHANGED:
      m_nLabelPrefix = m_model.labelPrefix = number ? *number : 0;
      m_model.RelabelAll();
      caret = NodeOf(currentItem());
      break;
    case ID_TREE_ADDRESS_CHANGED:
      m_bLabelAddress = m_model.labelAddress = number ? *number : 0;
      m_model.RelabelAll();
      caret = NodeOf(currentItem());
      break;
    case ID_SORT_BY_FURIGANA:
    case ID_SORT_BY_CARD_NUMBER:
      if (!ReleasePane()) return;
      m_nSortKind = hint == ID_SORT_BY_FURIGANA ? 0 : 1;
      m_nSortDirection = number ? *number : 0;
      m_app.SetBusy(true);
      Reset();
      LoadAndBuild(true);
      m_app.SetBusy(false);
      return;
    case ID_NEW_PERSON_ADDED:
      if (auto* record = RecordOf<CPerson>(payload)) caret = m_model.AddNewPerson(*record);
      break;
    case ID_NEW_INIDOVRA_ADDED:
      if (auto* record = RecordOf<CIniDovraData>(payload)) caret = m_model.AddNewIniDovra(*record);
      break;
    case ID_NEW_REDOVRA_ADDED:
      if (auto* record = RecordOf<CDovraData>(payload)) caret = m_model.AddNewReDovra(*record);
      break;
    case ID_PERSON_DELETED:
    case ID_INIDOVRA_DELETED:
    case ID_REDOVRA_DELETED: {
      const TreeNodeInfo* info = NodeInfoOf(payload);
      if (!info) return;
      const TreeNodeInfo ids = *info;  // may be the application's own record
      caret = hint == ID_PERSON_DELETED     ? m_model.RemovePerson(ids)
              : hint == ID_INIDOVRA_DELETED ? m_model.RemoveIniDovra(ids)
                                            : m_model.RemoveReDovra(ids);
      break;
    }
    case ID_PERSON_CHANGED:
      if (auto* record = RecordOf<CPerson>(payload)) m_model.ChangePerson(*record);
      caret = NodeOf(currentItem());
      break;
    case ID_INIDOVRA_CHANGED:
      if (auto* record = RecordOf<CIniDovraData>(payload)) m_model.ChangeIniDovra(*record);
      caret = NodeOf(currentItem());
      break;
    case ID_REDOVRA_CHANGED:
      if (auto* record = RecordOf<CDovraData>(payload)) m_model.ChangeReDovra(*record);
      caret = NodeOf(currentItem());
      break;
    case ID_COLOR_CHANGED:
      ApplyColors();
      break;
    default:
      return;
  }
  m_bLoadFailed = m_model.LoadFailed();
  // Selection is open again: a moved caret is a selection of its own.
  Sync(nullptr);
  if (QTreeWidgetItem* item = ItemOf(caret)) setCurrentItem(item);
  if (!m_model.FirstTop()) {
    m_app.CurrentSelection().Clear();
    ShowEmptyPane();
  }
}

void CLeftView::ClearTree(bool keepEditedPane) {
  const bool ready = m_bSelectReady;
  m_bSelectReady = false;
  m_syncing = true;
  QTreeWidget::clear();
  m_nodes.clear();
  m_model.ClearTree();
  m_pendingCaret.Clear();
  m_caretInfo.Clear();
  m_syncing = false;
  m_app.CurrentSelection().Clear();
  if (!keepEditedPane || !EditedPane()) ShowEmptyPane();
  m_bSelectReady = ready;
}

void CLeftView::ExpandTree(int level) {
  m_nExpandLevel = level;
  if (m_model.Root().children.empty()) {
    m_model.expandLevel = level;
    return;
  }
  m_app.Ini().SetExpandLevel(level);
  PatientTreeNode* caret = NodeOf(currentItem());
  WaitScope wait(*this);
  m_model.ExpandTree(level, VisibleRows());
  Sync(caret);
}

void CLeftView::SpeakSelection() {
  if (m_app.IsClosing()) return;
  const QTreeWidgetItem* item = currentItem();
  ZvSpeakFocus(std::string(kName) + "　" + (item ? item->text(0).toStdString() : std::string()));
}

void CLeftView::ShowEmptyPane() {
  if (!hasFocus() && m_bSelectReady) setFocus(Qt::OtherFocusReason);
  if (onShowEmptyPane) onShowEmptyPane();
  m_app.ShownNode().Clear();
}

void CLeftView::focusInEvent(QFocusEvent* event) {
  // After a rebuild no node has the caret until the user moves it: the item
  // view would put it on the first node as the focus comes back (from a
  // menu, a dialog, another window), and that patient would be selected.
  if (currentItem()) {
    QTreeWidget::focusInEvent(event);
  } else {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
  }
  // A closed menu gives the focus back where it never left.
  if (CZvKeyRouter::IsMenuFocusReason(event->reason())) return;
  if (m_app.IsClosing() || m_app.IsStarting() || !m_bSelectReady || !hasFocus()) return;
  // The window back after a question the move asked: the move has said the
  // node it landed on.
  const std::string saidAway = std::exchange(m_nodeSaidAway, std::string());
  // Nor is it said when the caret has moved meanwhile (a delete, a new
  // record): the move says the node it lands on.
  if (event->reason() == Qt::ActiveWindowFocusReason &&
      (m_bSavingToLeave || m_movePending || (!saidAway.empty() && currentItem() && currentItem()->text(0).toStdString() == saidAway)))
    return;
  m_app.SetExitAllowed(false);
  SpeakSelection();
  m_app.SetExitAllowed(true);
}

void CLeftView::focusOutEvent(QFocusEvent* event) {
  QTreeWidget::focusOutEvent(event);
  if (!CZvKeyRouter::IsMenuFocusReason(event->reason())) m_nodeSaidAway.clear();
}
