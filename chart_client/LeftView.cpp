/*
 * Keeps a tree's display settings in step with the program: it reads them from the ini file at the
 * first initial update, changes them on the document's hints and writes the sort order back when
 * destroyed. The view is registered with the document from constructor to destructor. A ready flag
 * keeps focus handling quiet while the tree is being emptied.
 */
#include "LeftView.h"

#include <QFocusEvent>

#include "DovraApp.h"
#include "DovraIds.h"
#include "ScreenSupport.h"
#include "Trace.h"

using namespace dovra;

CLeftView::CLeftView(CDovraApp& app, CDovraDoc& document, QWidget* parent)
    : QTreeWidget(parent), m_app(app), m_doc(document) {
  setAccessibleName(QString::fromUtf8(kName));
  setHeaderHidden(true);
  setRootIsDecorated(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  m_doc.AddView(this);
}

CLeftView::~CLeftView() {
  // Hints change the sort order in memory only, and it is stored here; ExpandTree stores its level
  // at once.
  m_app.Ini().SetDispOrder(m_nSortKind, m_nSortDirection);
  m_bSelectReady = false;
  m_doc.RemoveView(this);
}

// Item views paint their rows on the viewport, a widget of its own, so both get the colours.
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
    setFont(MakePointFont("MS UI Gothic", CDovraApp::kStartFontSize));
    ApplyColors();
    m_bInitialized = true;
  }
  setFocus(Qt::OtherFocusReason);
}

void CLeftView::OnUpdate(CZvView*, int hint, const HintPayload& payload) {
  // Null when the payload holds no int; the setting then falls back to 0.
  const int* number = std::get_if<int>(&payload);
  switch (hint) {
    case ID_TREE_PREFIX_CHANGED:
      m_nLabelPrefix = number ? *number : 0;
      break;
    case ID_TREE_ADDRESS_CHANGED:
      m_bLabelAddress = number ? *number : 0;
      break;
    case ID_SORT_BY_FURIGANA:
    case ID_SORT_BY_CARD_NUMBER:
      m_nSortKind = hint == ID_SORT_BY_FURIGANA ? 0 : 1;
      m_nSortDirection = number ? *number : 0;
      break;
    case ID_COLOR_CHANGED:
      ApplyColors();
      break;
    default:
      break;
  }
}

void CLeftView::ClearTree() {
  const bool ready = m_bSelectReady;
  // With the flag down, ShowEmptyPane does not pull the focus here and a focus event speaks
  // nothing. The former value is put back afterwards, not simply true.
  m_bSelectReady = false;
  clear();
  m_app.CurrentSelection().Clear();
  ShowEmptyPane();
  m_bSelectReady = ready;
}

void CLeftView::ExpandTree(int level) {
  m_nExpandLevel = level;
  m_app.Ini().SetExpandLevel(level);
}

void CLeftView::SpeakSelection() {
  if (m_app.m_bClosing) return;
  const QTreeWidgetItem* item = currentItem();
  ZvSpeakFocus(std::string(kName) + "　" + (item ? item->text(0).toStdString() : std::string()));
}

void CLeftView::ShowEmptyPane() {
  if (!hasFocus() && m_bSelectReady) setFocus(Qt::OtherFocusReason);
  if (onShowEmptyPane) onShowEmptyPane();
  m_app.ShownNode().Clear();
}

void CLeftView::focusInEvent(QFocusEvent* event) {
  QTreeWidget::focusInEvent(event);
  // A closed menu gives the focus back where it never left.
  if (event->reason() == Qt::PopupFocusReason) return;
  if (m_app.m_bClosing || m_app.m_bStarting || !m_bSelectReady || !hasFocus()) return;
  // The flag is down just while the selection is spoken, and ends up true whatever it was before.
  m_app.m_bExitAllowed = false;
  SpeakSelection();
  m_app.m_bExitAllowed = true;
}
