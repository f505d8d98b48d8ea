// When each menu command of the chart client is enabled, checked and how its
// item reads: pure functions of the application's state, so the rules are
// tested without a window.
#pragma once

#include <string>

#include "TreeNodeInfo.h"

// Which view the data pane of the main split frame holds.
enum class DataPaneView { kNone, kNull, kPerson, kIniDovra, kReDovra };

// What the rules read of the application.
struct DovraAppState {
  int socketState = 0;       // CClientSocket::Status
  bool admin = false;        // the admin client
  bool serverKnown = false;  // a server name or address is set
  bool exitAllowed = true;
  bool passwordSet = false;  // the password flag is on and a digest is stored
  TreeNodeInfo selection;    // the current selection in the patient tree
  int shownKind = 0;         // the kind of the node the data pane shows
  DataPaneView dataPane = DataPaneView::kNone;
  int treePrefix = 0;        // 0 name only, 1 card number, 2 running number
  int treeAddress = 0;
  int expandLevel = 1;
  int sortKind = 0;          // 0 furigana, 1 card number
  int sortDirection = 0;     // 0 ascending, 1 descending
};

struct CommandUi {
  bool enabled = true;
  int check = -1;            // -1 no mark; 0 or 1
  bool radio = false;        // the mark is a radio mark
  std::string text;          // "" leaves the item's text
};

// Fills ui for the command; false when the command has no rule of its own
// (it is then always enabled).
bool UpdateCommand(unsigned id, const DovraAppState& state, CommandUi& ui);
