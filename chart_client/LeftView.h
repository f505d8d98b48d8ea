// The patient tree: the left pane of the main split frame. This part keeps
// the tree's display settings (expansion level, label prefix and address,
// sort order), clears the tree, and speaks its selection when it gets the
// focus; loading and building the tree is the tree's loader's work.
#pragma once

#include <QTreeWidget>

#include <functional>
#include <string>

#include "ZvDocument.h"

class CDovraApp;
class CDovraDoc;

class CLeftView : public QTreeWidget, public CZvView {
 public:
  static constexpr const char* kName = "ツリービュー";

  CLeftView(CDovraApp& app, CDovraDoc& document, QWidget* parent = nullptr);
  ~CLeftView() override;

  // Reads the display settings once and takes the focus.
  void OnInitialUpdate();
  void OnUpdate(CZvView* sender, int hint, const HintPayload& payload) override;

  // Deletes every node, clears the application's current selection and puts
  // the empty view into the data pane.
  void ClearTree();
  void ExpandTree(int level);
  // "ツリービュー　" and the text of the node under the caret (not while the
  // program closes).
  void SpeakSelection();
  void ShowEmptyPane();
  // Called to put the empty view into the data pane (set by the split frame).
  std::function<void()> onShowEmptyPane;

  int ExpandLevel() const { return m_nExpandLevel; }
  int SortKind() const { return m_nSortKind; }
  int SortDirection() const { return m_nSortDirection; }
  int LabelPrefix() const { return m_nLabelPrefix; }
  int LabelAddress() const { return m_bLabelAddress; }

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  void ApplyColors();

  CDovraApp& m_app;
  CDovraDoc& m_doc;
  int m_nExpandLevel = 3;
  int m_nSortKind = 0;
  int m_nSortDirection = 0;
  int m_nLabelPrefix = 0;
  int m_bLabelAddress = 0;
  bool m_bInitialized = false;
  bool m_bSelectReady = true;
};
