// A view that can stand in the data pane of the main split frame tells which
// kind it is, so the commands can ask what the data pane shows.
#pragma once

#include "CommandRules.h"

class IPaneView {
 public:
  virtual ~IPaneView() = default;
  virtual DataPaneView PaneKind() const = 0;
};
