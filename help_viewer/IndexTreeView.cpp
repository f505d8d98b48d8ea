/*
 * Shows the headings as a tree widget and tells the document's other views which section to show.
 * The headings and sections arrive through OnUpdate; BuildTree lets CIndexTree work out the
 * structure and makes one widget item per heading, in the same order. That shared index ties
 * together m_headings, m_sections, m_items and the number stored in each item. Each change of the
 * current item, by key, mouse or command, ends in OnSelChanged.
 */
#include "IndexTreeView.h"

#include "PaneLook.h"
#include "ScreenSupport.h"
#include "WindowHelpers.h"

namespace {
// Data role under which each widget item keeps its heading index.
constexpr int kIndexRole = Qt::UserRole + 1;
}  // namespace

CIndexTreeView::CIndexTreeView(CZvDocument& document, QWidget* parent) : QTreeWidget(parent), m_document(document) {
  setColumnCount(1);
  HideTreeHeader(this);
  setRootIsDecorated(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setAccessibleName(QStringLiteral("目次"));
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnSelChanged(current); });
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    // Only the item under the cursor is spoken, and only while the tree has the focus, so items
    // opened by the program elsewhere stay silent.
    if (item == currentItem() && hasFocus()) ZvSayExpanded(true);
  });
  connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    if (item == currentItem() && hasFocus()) ZvSayExpanded(false);
  });
  m_document.AddView(this);
}

// Undoes the constructor's AddView; the document must therefore outlive this view.
CIndexTreeView::~CIndexTreeView() { m_document.RemoveView(this); }

void CIndexTreeView::OnInitialUpdate() {
  ApplyPaneLook(this);
}

void CIndexTreeView::OnUpdate(CZvView* sender, int hint, const HintPayload& payload) {
  if (sender == this) return;
  const auto* list = std::get_if<std::vector<std::string>>(&payload);
  if (!list) return;
  // The two lists have the same type, so only the hint tells them apart. OnSelChanged sends
  // indexes from 0 up, which cannot be mistaken for these negative hints.
  if (hint == -1) {
    m_headings = *list;
    BuildTree();
  } else if (hint == -2) {
    m_sections = *list;
  }
}

void CIndexTreeView::BuildTree() {
  // Emptied first because clear() deletes the widget items these pointers refer to.
  m_items.clear();
  clear();
  m_tree.Build(m_headings);
  for (int i = 0; i < m_tree.Count(); ++i) {
    const CIndexTree::Item& node = m_tree.Items()[i];
    // A parent comes before its children in the list, so its widget item already exists here. The
    // constructor argument also hands over ownership.
    auto* item = node.parent == CIndexTree::kNone ? new QTreeWidgetItem(this) : new QTreeWidgetItem(m_items[node.parent]);
    item->setText(0, QString::fromStdString(node.text));
    item->setData(0, kIndexRole, i);
    m_items.push_back(item);
  }
  if (!m_items.empty()) m_items.front()->setExpanded(true);
}

QTreeWidgetItem* CIndexTreeView::Item(int index) const {
  return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index] : nullptr;
}

int CIndexTreeView::CurrentIndex() const {
  const QTreeWidgetItem* item = currentItem();
  return item ? item->data(0, kIndexRole).toInt() : -1;
}

void CIndexTreeView::Select(int index) {
  QTreeWidgetItem* item = Item(index);
  // CIndexTree's kNone ends here, which leaves the selection where it is.
  if (!item) return;
  setCurrentItem(item);
  scrollToItem(item);
}

void CIndexTreeView::NextItem() {
  const int current = CurrentIndex();
  if (current >= 0) Select(m_tree.NextItem(current));
}

void CIndexTreeView::PrevItem() {
  const int current = CurrentIndex();
  if (current >= 0) Select(m_tree.PrevItem(current));
}

void CIndexTreeView::OnSelChanged(QTreeWidgetItem* item) {
  if (!item) return;
  const int index = item->data(0, kIndexRole).toInt();
  // There may be fewer sections than headings, or none yet; such an item is selected without
  // updating the text.
  if (index >= 0 && index < static_cast<int>(m_sections.size()))
    m_document.UpdateAllViews(this, index, HintPayload(m_sections[index]));
  // Moving the cursor in the tree is heard; a move made from the text pane
  // leaves that pane's reading alone.
  if (hasFocus() && !m_bInFocusIn) ZvSpeakFocus(item->text(0).toStdString());
}

void CIndexTreeView::focusInEvent(QFocusEvent* event) {
  // While this is set, OnSelChanged does not speak, so choosing the title below is heard once,
  // from the last line, and not twice.
  m_bInFocusIn = true;
  QTreeWidget::focusInEvent(event);
  // The first visit starts on the title.
  if (!currentItem() && !m_items.empty()) setCurrentItem(m_items.front());
  // An item can be current without being selected; this makes the cursor visible.
  if (QTreeWidgetItem* item = currentItem(); item && !item->isSelected()) item->setSelected(true);
  m_bInFocusIn = false;
  if (const QTreeWidgetItem* item = currentItem()) ZvSpeakFocus(item->text(0).toStdString());
}
