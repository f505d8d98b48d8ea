// The help viewer's window: the contents tree above the text in a splitter,
// the menu, the keys that work in both panes, find, heading moves and the
// three reading commands.
#pragma once

#include "FrameKeys.h"
#include "TextViewModel.h"
#include "ZvKeyRouter.h"
#include "ZvVFKeyMenu.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <string>

class CFindDialog;
class CIndexTreeView;
class COrloHelpDoc;
class CTextView;
class QAction;
class QSplitter;

class CMainFrame : public QMainWindow, public IZvKeyHook, public IZvCommandTarget {
 public:
  // Menu commands.
  static constexpr unsigned ID_APP_EXIT = 57665;
  static constexpr unsigned ID_EDIT_COPY = 57634;
  static constexpr unsigned ID_EDIT_FIND = 32771;
  static constexpr unsigned ID_EDIT_FIND_NEXT = 32772;
  static constexpr unsigned ID_MOVE_PREV = 32773;
  static constexpr unsigned ID_MOVE_NEXT = 32774;
  static constexpr unsigned ID_GUIDE_TO_CURSOR = 32775;
  static constexpr unsigned ID_GUIDE_FROM_CURSOR = 32776;
  static constexpr unsigned ID_GUIDE_ALL = 32777;
  // The tree pane's height at the start, and the least it shrinks to.
  static constexpr int kTreeHeight = 250;
  static constexpr int kTreeMinHeight = 50;

  explicit CMainFrame(COrloHelpDoc& document);
  ~CMainFrame() override;

  // The panes' own start (fonts, colours).
  void OnInitialUpdate();

  void OnCommand(unsigned id) override;
  bool PreTranslateKey(QKeyEvent* event) override;

  void OnEditFind();
  void OnEditFindNext();

  CIndexTreeView& Tree() { return *m_pTree; }
  CTextView& Text() { return *m_pText; }
  QSplitter& Splitter() { return *m_pSplitter; }
  CZvVFKeyMenu& FKeyMenu() { return m_fkeyMenu; }
  // The open find dialog; null when none is open.
  CFindDialog* FindDialog() const;
  const FindOptions& LastFind() const { return m_find; }
  QAction* Action(unsigned id) const;

 private:
  QAction* AddAction(QMenu* menu, unsigned id, const char* text);
  void UpdateCommands();
  void OnFindRequest();
  void OnFindClosing();
  // Searches the text pane with the remembered text and options.
  void Search();
  void SwitchPane();

  COrloHelpDoc& m_document;
  QSplitter* m_pSplitter;       // owned by the window
  CIndexTreeView* m_pTree;      // owned by the splitter
  CTextView* m_pText;           // owned by the splitter
  QPointer<CFindDialog> m_pFindDialog;
  FindOptions m_find;
  CZvVFKeyMenu m_fkeyMenu;
  // A function key whose first press paused the reader's reading of trees
  // and lists until it is released; 0 for none.
  int m_nPausedKey = 0;
  std::map<unsigned, QAction*> m_actions;
};
