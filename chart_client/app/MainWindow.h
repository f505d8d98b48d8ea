// What the application and the menu commands ask of the main window: its
// widget, its panes, the frames it opens for records, and the steps of the
// start and the end. The application owns the window through this, so it
// never needs the window's own class.
#pragma once

#include "CommandRules.h"

class CChildFrame;
class CLeftView;
class ISocketOwner;
class QWidget;

class IMainWindow {
 public:
  static constexpr const char* kBusyMessage = "ただ今処理中です。しばらくしてから再度選択してください。";

  virtual ~IMainWindow() = default;

  // The window itself: shown, raised, closed, and the owner of boxes.
  virtual QWidget* Widget() = 0;
  // Opens the document in the main split frame (the program's new file).
  virtual bool OpenMainSplitFrame() = 0;
  virtual CLeftView* GetTreePane() const = 0;
  // Which view the data pane holds.
  virtual DataPaneView DataPaneKind() const = 0;
  // The keyboard to the patient tree.
  virtual void ActivateTreePane() = 0;
  // A new frame for a separate view (the frame owns it); shown and
  // activated when activate is set.
  virtual CChildFrame* OpenViewFrame(QWidget* view, bool activate) = 0;
  // A menu command, as if chosen from the menu.
  virtual void OnCommand(unsigned id) = 0;
  // What the connection tells the window (the server stopped).
  virtual ISocketOwner* SocketOwner() = 0;
  virtual int DoConnectToServer() = 0;
  // A text from the program link.
  virtual void OnRecvLinkMessage() = 0;
  // The end the system asks for (a stop signal).
  virtual void CloseFromSignal() = 0;
};
