// The patient tree: the left pane of the main split frame. It shows the rows
// of a PatientTreeModel (which loads, fills and changes the tree), keeps the
// tree's display settings, turns the caret's moves into selections and the
// document's hints into model changes, and speaks its selection when it gets
// the focus.
#pragma once

#include <QTreeWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "PatientTreeModel.h"
#include "ZvDocument.h"

class ITreeHost;
class CDovraDoc;
class IPaneView;

class CLeftView : public QTreeWidget, public CZvView {
 public:
  static constexpr const char* kName = "ツリービュー";

  CLeftView(ITreeHost& app, CDovraDoc& document, QWidget* parent = nullptr);
  ~CLeftView() override;

  // Reads the display settings once and takes the focus.
  void OnInitialUpdate();
  void OnUpdate(CZvView* sender, int hint, const HintPayload& payload) override;

  // Deletes every node, clears the application's current selection and puts
  // the empty view into the data pane; with keepEditedPane a data pane that
  // holds unsaved edits keeps its view and record (the server has gone and
  // they cannot be saved now).
  void ClearTree(bool keepEditedPane = false);
  void ExpandTree(int level);
  // "ツリービュー　" and the text of the node under the caret (not while the
  // program closes).
  void SpeakSelection();
  void ShowEmptyPane();
  // Called to put the empty view into the data pane (set by the split frame).
  std::function<void()> onShowEmptyPane;
  // The view in the data pane (set by the split frame).
  std::function<IPaneView*()> dataPane;
  // Makes the data pane the active pane (set by the split frame).
  std::function<void()> activateDataPane;
  // Enter: the record under the caret is read again and the data pane
  // takes the keyboard.
  void OnReturn();
  // Before the caret leaves the record the data pane shows with unsaved
  // edits: asks "保存しますか？"; false when the caret is to stay (Cancel,
  // or the save failed).
  bool LeavePaneAllowed();
  // Before the record the data pane shows goes with the tree (a search, a
  // link, a re-sort, the end of the connection): asks "保存しますか？" when
  // it holds unsaved edits. False when it is to stay (Cancel, or the save
  // failed): the keyboard then goes back where it was.
  bool ReleasePane();
  // Called before a selected record goes out, to put the view of its kind
  // (dovra::RecordKind) into the data pane.
  std::function<void(int kind)> onShowRecordPane;

  // Loads the patients of the current name or condition search and builds
  // the first window of them; -1 when the load failed.
  int LoadAndBuild(bool quiet);
  // Loads the patients another program's link names ("column=value", such
  // as "顧客ID=12" or "フリガナ=ヤマダ") and builds the tree of them: 0 when
  // some were found or the user declined to register one, -1 after a
  // failure or for an unknown card number, -2 when a new patient form was
  // opened. While the tree is waiting for the server the link is taken up
  // once that step is over, and 1 is returned.
  int DoLoadPerson(const std::string& text);
  // Opens a new patient form with one item preset (set by the main frame).
  std::function<void(const std::string& column, const std::string& value)> onRegisterPerson;
  PatientTreeModel& Model() { return m_model; }
  // The rows the window shows, less two as the tree counts them.
  int VisibleRows() const;

  int ExpandLevel() const { return m_nExpandLevel; }
  int SortKind() const { return m_nSortKind; }
  int SortDirection() const { return m_nSortDirection; }
  int LabelPrefix() const { return m_nLabelPrefix; }
  int LabelAddress() const { return m_bLabelAddress; }
  int LoadFailed() const { return m_bLoadFailed; }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ApplyColors();
  // Rebuilds the rows from the model, keeping the window's top row and
  // putting the caret on `caret` (none: no caret).
  void Sync(PatientTreeNode* caret);
  // Rebuilds only the rows under one node (its own row stays).
  void SyncChildren(PatientTreeNode& node);
  // The rows of a node and everything under it, added under parent (null:
  // at the top level).
  void AddItem(QTreeWidgetItem* parent, PatientTreeNode& node);
  // Drops the node records of the rows under an item.
  void ForgetItems(const QTreeWidgetItem* item);
  PatientTreeNode* NodeOf(const QTreeWidgetItem* item) const;
  QTreeWidgetItem* ItemOf(const PatientTreeNode* node) const;
  // Qt reports a caret move while it is still making it: the move is taken
  // up once control is back in the event loop, by the node's record, since
  // taking it up may rebuild the rows.
  void OnCurrentChanged(QTreeWidgetItem* current);
  void HandleMove();
  // Takes the scroll bar's position as the window's top row; false when it
  // has not moved.
  bool TakeScroll();
  // Reads the node's record and shows it in the data pane; false when the
  // fetch failed (a node whose record is gone is taken away).
  bool LoadNode(PatientTreeNode& node);
  void OnScrolled();
  void HandleScroll();
  void SendSelected(const PatientTreeNode& node);
  void Reset();
  void ApplySettings();
  // Loads with `load`, then builds the first window when it succeeded.
  int Build(const std::function<int()>& load);
  // Marks a step that may wait for the server; the wait runs the event
  // loop, and a link that arrives meanwhile waits until the step is over.
  class WaitScope {
   public:
    explicit WaitScope(CLeftView& view) : m_view(view) { ++view.m_waiting; }
    ~WaitScope();
   private:
    CLeftView& m_view;
  };
  void ShowMessage(const std::string& text);
  // Whether the hint tells of a change to the record the data pane shows,
  // which the tree does not list.
  bool UnlistedPaneRecord(int hint, const HintPayload& payload) const;
  // The data pane's view when it holds unsaved edits, else null.
  IPaneView* EditedPane() const;
  // Asks whether to save the pane's edits and saves them on Yes: true when
  // the record may go (No, or Yes and saved).
  bool AskToSavePane(IPaneView& pane);
  // Whether a request (the tree's or anyone's) is waiting for its answer:
  // the socket takes one exchange at a time, and a step of the tree's own
  // may be half done.
  bool RequestWaiting() const;
  // Runs `step` again a little later, once the wait may be over.
  void Postpone(void (CLeftView::*step)());
  void TakeUpLink();

  ITreeHost& m_app;
  CDovraDoc& m_doc;
  int m_nExpandLevel = 3;
  int m_nSortKind = 0;
  int m_nSortDirection = 0;
  int m_nLabelPrefix = 0;
  int m_bLabelAddress = 0;
  bool m_bInitialized = false;
  bool m_bSelectReady = true;
  int m_bLoadFailed = 0;
  RequestTreeSource m_source;
  PatientTreeModel m_model;
  std::map<const QTreeWidgetItem*, PatientTreeNode*> m_nodes;
  bool m_syncing = false;  // rows are being rebuilt: caret moves are not the user's
  TreeNodeInfo m_pendingCaret;   // where the caret went, not yet taken up
  TreeNodeInfo m_caretInfo;      // the node whose selection was last taken up
  bool m_movePending = false;
  // The node a move said while the window was away (a question before the
  // move): the window's coming back does not say it again.
  std::string m_nodeSaidAway;
  bool m_bSavingToLeave = false;  // the data pane saves as the caret leaves it
  bool m_moving = false;         // a move is being taken up (its fetches wait)
  bool m_scrollPending = false;
  int m_waiting = 0;
  std::string m_pendingLink;
  bool m_linkPending = false;
  int m_lastScroll = 0;
};
