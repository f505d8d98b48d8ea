// What a user who sees a little finds on a shown window, read the way they
// read it: every visible text fits the room its control gives it (font
// metrics), every enabled input control has a frame that stands out from the
// background around it by at least 3:1 (the rendered pixels of the window),
// and no visible text is left in English. Each fault names the control.
#pragma once

#include <QColor>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CZvVDialogBase;
class QDialog;
class QWidget;

namespace looktest {

// The faults of the window and every visible control in it; it is shown and
// laid out first.
std::vector<std::string> LookFaults(QWidget& window);
// Every control that shows text (fields, boxes, lists and grids) whose text
// is smaller than the given size.
std::vector<std::string> TextSizeFaults(QWidget& window, int points);
// The colour seen most on the window's picture: its background.
QColor BackgroundOf(QWidget& window);
// The faults joined one per line, for a test's failure message.
std::string Listed(const std::vector<std::string>& faults);
// Saves the window's picture as <name>.png in the folder ORLO_LOOK_SHOTS
// names, else in the build's Testing/look folder.
void SaveShot(QWidget& window, const std::string& name);
// The faults of a window at the program's zoom and again after `zoomIn` has
// been called as often as the program's zoom table has sizes (the largest
// its keys reach), marked "largest zoom: "; the pictures are <name> and
// <name>-largest. The window is left shown.
std::vector<std::string> FaultsAtEveryZoom(QWidget& window, const std::string& name,
                                           const std::function<void()>& zoomIn);
// The same for a dialog, zoomed by its own keys' call.
std::vector<std::string> FaultsAtEveryZoom(CZvVDialogBase& dialog, const std::string& name);

// The dialogs a walk of a program's menus opens, each checked at every zoom
// as the program shows it (a modal handler's work): the pictures are named
// <prefix>-<screen>, then -2, -3 for further dialogs of one screen.
class DialogLooks {
 public:
  explicit DialogLooks(std::string prefix) : m_prefix(std::move(prefix)) {}
  // The screen the dialogs from now on belong to.
  void Begin(const std::string& screen);
  // Checks the dialog and hides it; the answer takes a login (so that the
  // dialog behind it opens) and cancels every other dialog.
  int Check(QDialog& dialog);
  const std::string& Screen() const { return m_screen; }
  int Opened() const { return m_opened; }

  std::vector<std::string> faults;
  // When set, each dialog's texts are measured against this size too.
  int points = 0;

 private:
  std::string m_prefix;
  std::string m_screen;
  int m_opened = 0;
};

}  // namespace looktest
