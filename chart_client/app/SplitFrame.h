// The main split frame inside the main window: the patient tree on the left
// and the data pane on the right, whose view is replaced as the selection
// changes. F5 and Ctrl+Enter move the keyboard between the two panes.
#pragma once

#include <QMdiSubWindow>
#include <QPointer>

#include <functional>
#include <typeinfo>
#include <vector>

#include "CommandRules.h"
#include "PaneView.h"
#include "ZvKeyRouter.h"

class QSplitter;
class ITreeHost;
class CDovraDoc;
class CLeftView;

class CSplitFrame : public QMdiSubWindow, public IZvKeyHook, public IPaneFrame {
 public:
  static constexpr const char* kTitle = "メインウィンドウ";
  static constexpr int kTreeColumn = 0;
  static constexpr int kDataColumn = 1;
  static constexpr int kTreeWidth = 500;
  static constexpr int kDataWidth = 300;

  using ViewFactory = PaneViewFactory;

  CSplitFrame(ITreeHost& app, CDovraDoc& document, QWidget* parent = nullptr);
  ~CSplitFrame() override;

  CLeftView* TreePane() const;
  QWidget* DataPane() const;
  // Which view the data pane holds.
  DataPaneView DataPaneKind() const;

  // The pane the focus is in (kTreeColumn, kDataColumn), or -1.
  int ActivePane() const;
  // The tree gets the focus when it does not have it; otherwise the data
  // pane, unless it holds the empty view.
  void TogglePaneFocus();
  void ActivateTreePane() override { ActivatePane(kTreeColumn); }
  // Moves the focus to that pane unless it is there or holds the empty view.
  void ActivatePane(int column);
  // Replaces the view of a pane by a new one of the given class (nothing when
  // it already is one); the focus follows when the old view had it. The
  // document is never deleted on the way.
  bool SwitchViewInSplitter(int column, const std::type_info& viewClass, const ViewFactory& make);
  // The empty view into the data pane.
  void ShowNullView();
  // The access keys of the window's menu titles: a view's button that has
  // one of them gives it up, so Alt with it always opens the menu.
  void SetMenuAccessKeys(std::vector<int> keys) { m_menuKeys = std::move(keys); }

  bool PreTranslateKey(QKeyEvent* event) override;

 private:
  bool HoldsNullView(int column) const;

  CDovraDoc& m_doc;
  QSplitter* m_splitter;  // owned by the frame
  bool m_bPanesCreated = false;
  std::vector<int> m_menuKeys;
};
