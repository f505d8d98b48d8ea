/*
 * Puts two views side by side in a splitter and swaps the view of a column for one of another
 * class on request. A swap goes through SwitchViewInSplitter, which makes the new view with the
 * caller's factory, puts it in the old one's place and carries the pane sizes and the focus over.
 * Which pane is active is not stored: ActivePane works it out from the application's focus widget
 * each time, and the toggle keys, ActivatePane and the swap build on its answer.
 */
#include "SplitFrame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSplitter>

#include "TreeHost.h"
#include "LeftView.h"
#include "NullView.h"
#include "PaneView.h"
#include "Trace.h"
#include "WindowHelpers.h"

CSplitFrame::CSplitFrame(ITreeHost& app, CDovraDoc& document, QWidget* parent)
    : QMdiSubWindow(parent), m_doc(document), m_splitter(new QSplitter(Qt::Horizontal)) {
  CZvKeyRouter::Ensure();
  setWindowTitle(QString::fromUtf8(kTitle));
  // The main split frame has no system menu: it is never closed on its own.
  setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setAttribute(Qt::WA_DeleteOnClose, false);
  // A frame is no control: the keyboard goes to its views.
  setFocusPolicy(Qt::NoFocus);
  setWidget(m_splitter);  // the frame owns the splitter
  m_splitter->setChildrenCollapsible(false);
  auto* tree = new CLeftView(app, document);
  m_splitter->addWidget(tree);  // owned by the splitter
  m_splitter->addWidget(new CNullView(document));
  m_splitter->setSizes({kTreeWidth, kDataWidth});
  // The tree gets callbacks, not a pointer to the data pane, because each swap puts a new widget
  // there; dataPane looks the widget up anew at every call.
  tree->onShowEmptyPane = [this] { ShowNullView(); };
  tree->dataPane = [this] { return dynamic_cast<IPaneView*>(DataPane()); };
  tree->activateDataPane = [this] { ActivatePane(kDataColumn); };
  m_bPanesCreated = true;
}

CSplitFrame::~CSplitFrame() = default;

CLeftView* CSplitFrame::TreePane() const { return dynamic_cast<CLeftView*>(m_splitter->widget(kTreeColumn)); }
QWidget* CSplitFrame::DataPane() const { return m_splitter->widget(kDataColumn); }

DataPaneView CSplitFrame::DataPaneKind() const {
  const auto* view = dynamic_cast<const IPaneView*>(DataPane());
  return view ? view->PaneKind() : DataPaneView::kNone;
}

bool CSplitFrame::HoldsNullView(int column) const {
  return dynamic_cast<CNullView*>(m_splitter->widget(column)) != nullptr;
}

int CSplitFrame::ActivePane() const {
  const QWidget* focus = QApplication::focusWidget();
  for (int column : {kTreeColumn, kDataColumn}) {
    const QWidget* pane = m_splitter->widget(column);
    // The focus is often in a child control of the view, so a pane counts as active for itself and
    // for its descendants.
    if (pane && focus && (pane == focus || pane->isAncestorOf(focus))) return column;
  }
  return -1;
}

void CSplitFrame::ActivatePane(int column) {
  if (ActivePane() == column || HoldsNullView(column)) return;
  if (QWidget* pane = m_splitter->widget(column)) {
    auto* form = dynamic_cast<CZvFormViewBase*>(pane);
    // RestoreFocus returns true when the form has placed the focus itself; otherwise, and for a
    // view that is no form, the pane widget takes it.
    if (!form || !form->RestoreFocus()) pane->setFocus(Qt::OtherFocusReason);
  }
}

void CSplitFrame::TogglePaneFocus() {
  if (ActivePane() != kTreeColumn) {
    if (QWidget* tree = m_splitter->widget(kTreeColumn)) tree->setFocus(Qt::OtherFocusReason);
  } else {
    ActivatePane(kDataColumn);
  }
}

bool CSplitFrame::SwitchViewInSplitter(int column, const std::type_info& viewClass, const ViewFactory& make) {
  QWidget* old = m_splitter->widget(column);
  // typeid compares the exact class: a view of a class derived from viewClass is replaced too.
  if (old && typeid(*old) == viewClass) return true;
  const QList<int> sizes = m_splitter->sizes();
  // Read before the swap, which takes the focus away from the old view. With the focus in neither
  // pane (-1) the new view may take it as well.
  const bool wasActive = ActivePane() == column || ActivePane() < 0;
  // The document lives as long as the program: destroying its last view
  // never takes it along.
  QWidget* view = make(m_doc);
  if (!view) {
    WriteTrace("[CSplitFrame::SwitchViewInSplitter] ▲ ビュー作成失敗 (%d)\n", column);
    // The old view goes even when no new one could be made; a later call for the data column then
    // finds no widget and inserts one.
    delete old;
    return false;
  }
  if (old) {
    m_splitter->replaceWidget(column, view);
    // The splitter gives up ownership of a widget it replaces, so it has to be deleted here.
    // deleteLater waits for the event loop, because a handler of the old view may still be running
    // further up the call stack.
    old->deleteLater();
    old->hide();
  } else {
    m_splitter->insertWidget(column, view);
  }
  m_splitter->setSizes(sizes);
  YieldAccessKeys(view, m_menuKeys);
  view->show();
  if (auto* form = dynamic_cast<CZvFormViewBase*>(view)) form->OnInitialUpdate();
  if (wasActive && column == kDataColumn && !HoldsNullView(column)) view->setFocus(Qt::OtherFocusReason);
  return true;
}

void CSplitFrame::ShowNullView() {
  SwitchViewInSplitter(kDataColumn, typeid(CNullView), [](CDovraDoc& doc) { return new CNullView(doc); });
}

bool CSplitFrame::PreTranslateKey(QKeyEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const bool ctrlEnter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                         (event->modifiers() & Qt::ControlModifier);
  // F5 counts with any modifier, and Ctrl+Enter also with further modifiers held, since only the
  // Ctrl bit is tested.
  if (event->key() != Qt::Key_F5 && !ctrlEnter) return false;
  TogglePaneFocus();
  return true;
}
