// What the application asks of its main window: the window itself, the
// connection at start, commands, the password menu, what the connection
// tells it, and the end the system asks for. The application owns the
// window through this, so it never needs the frame's own class.
#pragma once

class ISocketOwner;
class QWidget;

class IZezidiruMainWindow {
 public:
  static constexpr const char* kBusyMessage = "ただ今処理中です。しばらくしてから再度選択してください。";

  virtual ~IZezidiruMainWindow() = default;
  virtual QWidget* Widget() = 0;
  // The connection procedure; the last error (0 when connected).
  virtual int DoConnectToServer() = 0;
  // A command, as if chosen from the menu (refused when not available).
  virtual void OnCommand(unsigned id) = 0;
  virtual void UpdatePasswordMenu() = 0;
  virtual ISocketOwner* SocketOwner() = 0;
  virtual void CloseFromSignal() = 0;
};
