// The contents tree pane: one item per heading of the manual, the title at
// the top. Selecting an item shows its section in the text pane. The tree
// says the item that gets the cursor, as a screen reader reads a tree,
// unless the screen reader reads the focus itself.
#pragma once

#include "IndexTree.h"
#include "ZvDocument.h"

#include <QTreeWidget>

#include <string>
#include <vector>

class CIndexTreeView : public QTreeWidget, public CZvView {
 public:
  explicit CIndexTreeView(CZvDocument& document, QWidget* parent = nullptr);
  ~CIndexTreeView() override;

  void OnInitialUpdate();
  // Hint -1: the headings list (the tree is built); hint -2: the sections.
  void OnUpdate(CZvView* sender, int hint, const HintPayload& payload) override;

  void BuildTree();
  // Ctrl+Z and Ctrl+P: the next and previous heading (CIndexTree's rules).
  void NextItem();
  void PrevItem();

  // The item of heading i; null when there is none.
  QTreeWidgetItem* Item(int index) const;
  // The heading position of the current item; -1 when none.
  int CurrentIndex() const;
  const CIndexTree& Tree() const { return m_tree; }
  const std::vector<std::string>& Sections() const { return m_sections; }

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  void OnSelChanged(QTreeWidgetItem* item);
  void Select(int index);

  CZvDocument& m_document;
  std::vector<std::string> m_headings;
  std::vector<std::string> m_sections;
  CIndexTree m_tree;
  std::vector<QTreeWidgetItem*> m_items;  // owned by the tree widget
  bool m_bInFocusIn = false;
};
