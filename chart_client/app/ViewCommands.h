// A view that carries out menu commands of its own: the main window offers a
// command to the view the keyboard is in (or the data pane's view) before
// its own handlers and the document's.
#pragma once

class IViewCommands {
 public:
  virtual ~IViewCommands() = default;
  // True when the view carries out the command; enabled gets its state.
  virtual bool CommandState(unsigned id, bool& enabled) = 0;
  virtual void RunCommand(unsigned id) = 0;
};
