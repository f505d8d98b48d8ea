// What the acupoint program's windows share: a menu bar above a client area
// that holds the controls, numbered menu commands (which other windows can
// send too), function keys F1, F2, ... that open the menus in their order,
// and the layout at the program's fixed scale when a window opens.
#pragma once

#include "ZvVDialogBase.h"
#include "ZvVFKeyMenu.h"

#include <QPointer>

#include <functional>
#include <map>
#include <string>

class QMenu;
class QMenuBar;

class CLirkaDialog : public CZvVDialogBase, public IZvCommandTarget {
 public:
  // Commands every window of the program knows; the main window carries
  // them out.
  static constexpr unsigned kIdHelp = 32771;
  static constexpr unsigned kIdAbout = 32772;
  static constexpr unsigned kIdAboutMain = 57664;
  static constexpr unsigned kIdClose = 32785;

  CLirkaDialog(unsigned templateId, QWidget* parent, bool withMenu);
  ~CLirkaDialog() override;

  QMenuBar* MenuBar() const { return m_menuBar; }
  QWidget* Client() const { return m_client; }
  QAction* Action(unsigned id) const;
  // Runs the command's handler; false when the window has none.
  bool RunCommand(unsigned id);
  void OnCommand(unsigned id) override { RunCommand(id); }
  // For the windows of their own: told once when the window closes for
  // good (it is deleted soon after).
  void SetOnClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }

 protected:
  QMenu* AddMenu(const std::string& text);
  QAction* AddCommand(QMenu* menu, unsigned id, const std::string& text, std::function<void()> handler);
  // A command without a menu item (one that other windows send).
  void AddHandler(unsigned id, std::function<void()> handler) { m_handlers[id] = std::move(handler); }
  // Help and about go to the main window, which carries them out.
  void AddHelpMenu(unsigned aboutId);
  // A control of the client area at its template rectangle (dialog units).
  QWidget* AddClientControl(QWidget* control, int id, int x, int y, int cx, int cy);
  // The buttons "OK(&O)" and "ｷｬﾝｾﾙ(&C)" side by side (dialog units), after
  // the control before them in the tab order.
  void AddOkCancel(QWidget* before, int okX, int cancelX, int y, int cx, int cy);
  // F1, F2, ... say a menu's name and, pressed again, open it.
  void AddMenuKeys();
  // Lays the window out at the program's fixed scale; the zoom keys stay off.
  void LayoutAtFixedScale();
  bool OnInitDialog() override;
  // Hides the window, says it closed and deletes it once control is back in
  // the event loop.
  void CloseForGood();

 private:
  std::function<void()> m_onClosed;
  QMenuBar* m_menuBar = nullptr;
  QWidget* m_client = nullptr;
  std::map<unsigned, QAction*> m_actions;
  std::map<unsigned, std::function<void()>> m_handlers;
};

// The main window of the program: help and about are carried out there.
void SetLirkaMainWindow(CLirkaDialog* window);
CLirkaDialog* LirkaMainWindow();
