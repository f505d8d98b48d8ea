// What the acupoint program's windows share: a menu bar above a client area
// that holds the controls, numbered menu commands (which other windows can
// send too), function keys F1, F2, ... that open the menus in their order,
// and the layout at the program's fixed scale when a window opens.
#pragma once

#include "ZvMenuDialogBase.h"
#include "ZvVFKeyMenu.h"

#include <functional>
#include <string>

class CLirkaDialog : public CZvMenuDialogBase, public IZvCommandTarget {
 public:
  // Commands every window of the program knows; the main window carries
  // them out.
  static constexpr unsigned kIdHelp = 32771;
  static constexpr unsigned kIdAbout = 32772;
  static constexpr unsigned kIdAboutMain = 57664;
  static constexpr unsigned kIdClose = 32785;

  CLirkaDialog(unsigned templateId, QWidget* parent, bool withMenu);
  ~CLirkaDialog() override;

  void OnCommand(unsigned id) override { RunCommand(id); }
  // For the windows of their own: told once when the window closes for
  // good (it is deleted soon after).
  void SetOnClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }

 protected:
  // Help and about go to the main window, which carries them out.
  void AddHelpMenu(unsigned aboutId);
  // The buttons "OK(&O)" and "ｷｬﾝｾﾙ(&C)" side by side (dialog units), after
  // the control before them in the tab order.
  void AddOkCancel(QWidget* before, int okX, int cancelX, int y, int cx, int cy);
  // F1, F2, ... say a menu's name and, pressed again, open it.
  void AddMenuKeys();
  // Lays the window out at the program's fixed scale; the zoom keys stay off.
  void LayoutClient() override;
  // Hides the window, says it closed and deletes it once control is back in
  // the event loop.
  void CloseForGood();

 private:
  std::function<void()> m_onClosed;
};

// The main window of the program: help and about are carried out there.
void SetLirkaMainWindow(CLirkaDialog* window);
CLirkaDialog* LirkaMainWindow();
