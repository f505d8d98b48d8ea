// A view the main frame switches to (month, day, null): it is refreshed each
// time it is shown, and carries out the commands that are its own.
#pragma once

#include <string>

class QWidget;

// The state of a command while its menu or key is offered.
struct CommandUi {
  bool enabled = false;
  bool checked = false;
  std::string text;  // "" keeps the menu text
};

class IAppointView {
 public:
  virtual ~IAppointView() = default;
  virtual QWidget* Widget() = 0;
  // The view's window ID (zezidiru::kMonthViewId, kDayViewId, kNullViewId).
  virtual int ViewId() const = 0;
  // The frame has just shown the view; initial: the first time.
  virtual void Refresh(bool initial) = 0;
  // False when the command is not the view's; else its state.
  virtual bool UpdateCommand(unsigned id, CommandUi& ui) = 0;
  virtual void RunCommand(unsigned id) = 0;
};
