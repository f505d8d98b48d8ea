// A view that can stand in the data pane of the main split frame tells which
// kind it is, so the commands can ask what the data pane shows, and whether
// it holds edits not yet saved, so the tree can offer to save them before
// the caret leaves the record.
#pragma once

#include <functional>

#include "CommandRules.h"

class CDovraDoc;
class QWidget;

// Makes a view of one kind for the document, for the data pane.
using PaneViewFactory = std::function<QWidget*(CDovraDoc&)>;

// The frame that holds the data pane: a view in it hands the keyboard back
// to the tree through it.
class IPaneFrame {
 public:
  virtual ~IPaneFrame() = default;
  virtual void ActivateTreePane() = 0;
};

class IPaneView {
 public:
  virtual ~IPaneView() = default;
  virtual DataPaneView PaneKind() const = 0;
  // Whether the pane's controls hold changes not yet saved.
  virtual bool HasUnsavedEdits() { return false; }
  // Saves them; false when they were not saved (a check failed or the
  // server refused), and the pane keeps them.
  virtual bool SaveEdits() { return true; }
};
