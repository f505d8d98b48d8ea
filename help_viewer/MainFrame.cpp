/*
 * Joins the two panes, the menu and the find dialog into one window. Menu actions arrive in
 * OnCommand and keys in PreTranslateKey, which has CFrameKeys sort them; both lead to the same
 * pane calls and find methods. A find request copies the dialog's options to m_find, closes the
 * dialog and searches; find next repeats the search from m_find without a dialog. m_find also
 * fills the next dialog and decides whether find next is enabled.
 */
#include "MainFrame.h"

#include "AppContext.h"
#include "FindDialog.h"
#include "IndexTreeView.h"
#include "MessageBoxService.h"
#include "OrloHelpDoc.h"
#include "ScreenSupport.h"
#include "TextHelpers.h"
#include "TextView.h"
#include "VoiceReader.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QSplitter>

CMainFrame::CMainFrame(COrloHelpDoc& document) : m_document(document) {
  CZvKeyRouter::Ensure();
  m_pSplitter = new QSplitter(Qt::Vertical, this);
  m_pTree = new CIndexTreeView(document, m_pSplitter);
  m_pText = new CTextView(document, m_pSplitter);
  m_pSplitter->addWidget(m_pTree);
  m_pSplitter->addWidget(m_pText);
  m_pSplitter->setChildrenCollapsible(false);
  m_pTree->setMinimumHeight(kTreeMinHeight);
  // The tree keeps its height when the window grows; the text takes the rest.
  m_pSplitter->setStretchFactor(0, 0);
  m_pSplitter->setStretchFactor(1, 1);
  // QSplitter shares out the height it has in proportion to these numbers, so equal values start
  // the panes at equal heights, within their minimum sizes.
  m_pSplitter->setSizes({kTreeHeight, kTreeHeight});
  setCentralWidget(m_pSplitter);

  QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
  AddAction(file, ID_APP_EXIT, "終了(&X)");
  QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
  // The text after the tab is only shown in the menu and sets up no shortcut. The find and move
  // keys work through PreTranslateKey; Ctrl+C is left to the focused pane.
  AddAction(edit, ID_EDIT_COPY, "コピー(&C)\tCtrl+C");
  QMenu* find = menuBar()->addMenu(QStringLiteral("検索(&S)"));
  AddAction(find, ID_EDIT_FIND, "検索(&F)...\tCtrl+F");
  AddAction(find, ID_EDIT_FIND_NEXT, "次を検索(&N)\tCtrl+N");
  QMenu* move = menuBar()->addMenu(QStringLiteral("移動(&M)"));
  AddAction(move, ID_MOVE_PREV, "前の項目に移動(&P)\tCtrl+P");
  AddAction(move, ID_MOVE_NEXT, "次の項目に移動(&Z)\tCtrl+Z");
  QMenu* guide = menuBar()->addMenu(QStringLiteral("ガイド(&G)"));
  auto* readings = new QActionGroup(this);  // owned by the window
  readings->setExclusive(true);
  for (const auto& [id, text] : {std::pair{ID_GUIDE_ALL, "全文読み(&1)"},
                                 std::pair{ID_GUIDE_TO_CURSOR, "最初からカーソル位置まで読み上げ(&2)"},
                                 std::pair{ID_GUIDE_FROM_CURSOR, "カーソル位置から最後まで読み上げ(&3)"}}) {
    QAction* action = AddAction(guide, id, text);
    action->setCheckable(true);
    readings->addAction(action);
  }
  Action(ID_GUIDE_ALL)->setChecked(true);
  // A menu shows the command states of the moment it opens.
  connect(find, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
  // Must come after the find menu is built, since UpdateCommands uses its action without a null
  // test.
  UpdateCommands();
  m_fkeyMenu.SetOwner(this);
}

CMainFrame::~CMainFrame() {
  // The find dialog is a child window; it goes before the panes it reports to.
  delete m_pFindDialog.data();
}

void CMainFrame::OnInitialUpdate() {
  m_pTree->OnInitialUpdate();
  m_pText->OnInitialUpdate();
}

QAction* CMainFrame::AddAction(QMenu* menu, unsigned id, const char* text) {
  QAction* action = menu->addAction(QString::fromUtf8(text));
  action->setData(id);
  connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
  m_actions[id] = action;
  return action;
}

// Null for an id that AddAction never registered.
QAction* CMainFrame::Action(unsigned id) const {
  const auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::UpdateCommands() { Action(ID_EDIT_FIND_NEXT)->setEnabled(!m_find.text.empty()); }

void CMainFrame::OnCommand(unsigned id) {
  switch (id) {
    case ID_APP_EXIT: close(); break;
    case ID_EDIT_COPY: m_pText->copy(); break;
    case ID_EDIT_FIND: OnEditFind(); break;
    case ID_EDIT_FIND_NEXT: OnEditFindNext(); break;
    case ID_MOVE_PREV: m_pTree->PrevItem(); break;
    case ID_MOVE_NEXT: m_pTree->NextItem(); break;
    case ID_GUIDE_ALL:
    case ID_GUIDE_TO_CURSOR:
    case ID_GUIDE_FROM_CURSOR:
      // Moves the mark also when the command did not come from its menu item. setChecked does not
      // emit triggered, so OnCommand is not entered again.
      Action(id)->setChecked(true);
      if (id == ID_GUIDE_ALL) m_pText->ReadAll();
      if (id == ID_GUIDE_TO_CURSOR) m_pText->ReadToCursor();
      if (id == ID_GUIDE_FROM_CURSOR) m_pText->ReadFromCursor();
      break;
    default: break;
  }
}

// With the focus in neither pane, the tree gets it.
void CMainFrame::SwitchPane() {
  if (m_pTree->hasFocus())
    m_pText->setFocus(Qt::TabFocusReason);
  else
    m_pTree->setFocus(Qt::TabFocusReason);
}

// True consumes the key; false lets it go on to the focused widget.
bool CMainFrame::PreTranslateKey(QKeyEvent* event) {
  if (event->type() == QEvent::KeyRelease) {
    // Holding a key can produce repeated releases; only the real release of the key that paused
    // the reading ends the pause.
    if (m_nPausedKey == 0 || event->key() != m_nPausedKey || event->isAutoRepeat()) return false;
    m_nPausedKey = 0;
    if (CVoiceReader* voice = ZvVoice()) voice->SetReadTreeList(1);
    return true;
  }
  if (event->type() != QEvent::KeyPress) return false;
  switch (CFrameKeys::OnKeyDown(event->key(), event->modifiers(), event->isAutoRepeat())) {
    case FrameKey::Normal: return false;
    // Returns false so that the pane still gets the key after speech has stopped.
    case FrameKey::StopSpeech: ZvStopRead(); return false;
    case FrameKey::SwitchPane: SwitchPane(); return true;
    case FrameKey::Find: OnEditFind(); return true;
    case FrameKey::FindNext: OnEditFindNext(); return true;
    case FrameKey::PrevItem: m_pTree->PrevItem(); return true;
    case FrameKey::NextItem: m_pTree->NextItem(); return true;
    case FrameKey::FunctionKey:
      // While the key is down the reader does not read the tree under it.
      if (m_fkeyMenu.OnCommandKey(static_cast<unsigned>(event->key())) == 1) {
        m_nPausedKey = event->key();
        if (CVoiceReader* voice = ZvVoice()) voice->SetReadTreeList(0);
      }
      // Consumed even when the menu did not take the key; in that case nothing was paused and the
      // release passes through.
      return true;
  }
  return false;
}

CFindDialog* CMainFrame::FindDialog() const { return m_pFindDialog.data(); }

void CMainFrame::OnEditFind() {
  // One dialog at a time: asking again while it is open changes nothing.
  if (m_pFindDialog) return;
  m_pFindDialog = new CFindDialog(m_find, this);  // owned by the window; deleted when it closes
  m_pFindDialog->onFindNext = [this] { OnFindRequest(); };
  m_pFindDialog->onClosing = [this] { OnFindClosing(); };
  m_pFindDialog->show();
  m_pFindDialog->activateWindow();
}

void CMainFrame::OnFindClosing() {
  // This runs inside the dialog's own OnCancel, so deleting it at once would destroy an object
  // whose code is still running. The pointer is cleared right away, so a new dialog can be opened
  // before the old one is gone.
  if (m_pFindDialog) m_pFindDialog->deleteLater();
  m_pFindDialog = nullptr;
  // The keys come back to the panes, as they do when an owned window closes.
  activateWindow();
}

void CMainFrame::OnFindRequest() {
  if (!m_pFindDialog) return;
  // The options are copied first because OnCancel leads to OnFindClosing, which clears
  // m_pFindDialog; nothing after that call may use the pointer.
  m_find = m_pFindDialog->Options();
  m_pFindDialog->OnCancel();
  UpdateCommands();
  // Searching last means that a "not found" message appears over the main window with the dialog
  // already hidden.
  Search();
}

void CMainFrame::OnEditFindNext() {
  // The key reaches this even while the menu item is disabled, so the empty text is tested here as
  // well.
  if (!m_find.text.empty()) Search();
}

void CMainFrame::Search() {
  if (m_find.text.empty()) return;
  const QString what = QString::fromStdString(m_find.text);
  // The search gets the current selection, and a hit becomes the new selection, so repeated
  // searches work from the last hit.
  const int found = CTextViewModel::Find(m_pText->toPlainText(), m_pText->Selection(), what, m_find.down,
                                         m_find.matchCase);
  if (found < 0) {
    ZvMessageBox(this, FormatStdString("文字列 '%s' が見つかりませんでした。", m_find.text.c_str()),
                 AppContext().ProductName(), mb::kIconWarning);
    return;
  }
  // The length is in QString's UTF-16 units, as toPlainText's positions are: "検索" counts 2 here,
  // though m_find.text holds it in 6 bytes.
  m_pText->SetSelection(found, static_cast<int>(what.size()));
  QApplication::beep();
}
