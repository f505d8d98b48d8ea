// Window and control helpers of the foundation: control IDs, run-time
// controls and fonts, geometry, bringing a window to the front, dialog menus,
// list helpers, multi-line edit lines and the formatted message box.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QFont>
#include <QRect>
#include <QSize>

class QAction;
class QCheckBox;
class QComboBox;
class QImage;
class QLabel;
class QPlainTextEdit;
class QTreeWidget;
class QWidget;

// Control IDs: the number a dialog's code knows a control by.
constexpr int kStaticId = 0xFFFF;
void SetDlgCtrlID(QWidget* control, int id);
// The control's ID; 0 when it has none.
int GetDlgCtrlID(const QWidget* control);
// The first descendant of parent with that ID (not inside another window).
QWidget* GetDlgItem(const QWidget* parent, int id);

// --- Controls and fonts made at run time; each becomes a child of parent,
// which owns it. ---

QCheckBox* CreateCheckBox(QWidget* parent, const std::string& caption, const QRect& rect, int id);
// comboStyle 3 (a drop-down list) gives a box without an edit field, anything
// else an editable one. The item height is the text height of "A"; the list
// shows `lines` items.
QComboBox* CreateComboBox(QWidget* parent, const QRect& rect, int comboStyle, int lines, int id);
// A multi-line edit that takes Enter as a line break. With chars > 0 the
// width becomes chars average character widths; the height becomes
// max(lines, 1) x (text height + leading + 3) + 4. The final rectangle is
// written back. One line: scrolls sideways; more lines: a vertical scroll bar.
QPlainTextEdit* CreateEditBox(QWidget* parent, QRect& rect, int lines, int chars, int id);
// A static text (ID kStaticId); alignment is a Qt::Alignment value, 0 = left.
QLabel* CreateStaticText(QWidget* parent, const std::string& text, const QRect& rect, int alignment = 0);
// A one-line label that ends in "..." when the text does not fit.
QLabel* CreateStaticLabel(QWidget* parent, const std::string& text, const QRect& rect);
// height: pixels (negative: the character height, as for positive).
bool CreateTextFont(const std::string& face, int height, bool bold, bool underline, QFont& font);
// The font of CreateTextFont without underline; the escapement (tenths of a
// degree) is for the painter that draws with it and is handed back.
bool CreateRotatedFont(QFont& font, int height, int escapement, int orientation, bool bold, const std::string& face,
                       int* rotationTenths = nullptr);
// An image of width x height (32 bits per pixel whatever bitsPerPixel says,
// 0 included). 0, or -1 after a trace line when it cannot be made.
int CreateBlankBitmap(int width, int height, int bitsPerPixel, QImage& image);

// --- Geometry and focus ---

QRect GetWindowRectInParent(const QWidget* window);
QSize GetWindowSize(const QWidget* window);
// Moves the child controls (visible, non-empty, ID not 0) together so that
// the centre of their union sits at the centre of the window, then repaints.
void CenterChildWindows(QWidget* window);
// Shows a main window maximised; where no window manager carries that out
// (a bare X server) the window still covers the screen's working area.
void ShowMaximized(QWidget* window);
// Puts window right behind `after` in the stacking and the tab order.
bool SetWindowZOrder(QWidget* window, QWidget* after);
// Keeps a top-level window above the others, or not.
bool SetWindowTopMost(QWidget* window, bool topMost);
// Brings target to the front (restored when minimised); nothing when it is
// the current window.
void ForceForegroundWindow(QWidget* current, QWidget* target);
// Closes, as cancelled, every shown dialog or box of the program but
// `except`: each runs a loop of its own that would hold an ending program
// until someone answers it.
void RejectOpenDialogs(const QWidget* except = nullptr);

// --- Dialog menus ---

// The enabled / checked / text state of one command, as an update handler
// sets it.
struct CZvCmdUI {
  unsigned id = 0;
  QAction* action = nullptr;  // the menu item, or null
  QWidget* control = nullptr;  // the control with that ID, or null
  void Enable(bool on = true);
  void SetCheck(int check = 1);
  void SetText(const std::string& text);
};
using CmdUIHandler = std::function<bool(CZvCmdUI&)>;  // false: no handler for the ID
// Runs the handler for every item of every menu of the window's menu bar
// (items whose data holds a command ID), so the menu shows the states.
void UpdateDialogMenu(QWidget* window, const CmdUIHandler& handler);
// Opens the window's menu whose access key is `key` (a Qt key code of a
// letter or digit); without such a menu, sends Alt+key to the focused
// control as key events. True when a menu was opened.
bool SendAltKey(QWidget* window, int key);
// The access key of a menu or button text ("画面(&F)" gives 'F'); 0 when none.
int MnemonicKey(const std::string& text);
// Takes the access keys `keys` (as MnemonicKey gives them) from the buttons
// of `view`, whose captions stay: Alt with such a key opens the window's
// menu of that key every time instead of alternating with a button.
void YieldAccessKeys(QWidget* view, const std::vector<int>& keys);

// --- Names for screen readers ---

// Gives every control of the window that takes the focus, and has no name
// of its own, the name a screen reader reads (its accessible name): the
// text its label reading speaks, the label right before it. Buttons keep
// their captions. Qt on Linux names a combo box by its text and tells its
// label through the label's buddy, so the label right before a combo box
// becomes its buddy when it has none.
void NameControls(QWidget* window);

// --- Lists (report-style QTreeWidget) ---

// Hides a tree's header and takes its text away, so that a screen reader
// finds no column header (Qt numbers the columns "1", "2", ...) beside the
// items.
void HideTreeHeader(QTreeWidget* tree);

void SelectListItem(QTreeWidget* list, int row, bool scroll);
// Column 0: the row's bounds up to the left of column 1; other columns: the cell.
QRect GetListCellRect(QTreeWidget* list, int row, int column);
// Acts as if the row had been clicked (itemClicked); with scroll, shows it.
bool NotifyListClick(QTreeWidget* list, int row, bool scroll);

// --- Labels, edits, messages ---

// The first QLabel or button of the window whose text (at most 255 bytes)
// equals text exactly.
QWidget* FindLabelWindow(const QWidget* window, const std::string& text);
// Focuses the control after the label in the tab order; when that is an
// edit, selects its text and returns it; else null.
QWidget* FocusEditAfterLabel(QWidget* dialog, const std::string& labelText);
// Breaks every line after each `width` code page 932 bytes, always between
// two characters (a character wider than `width` stands alone on its line).
std::vector<std::string> WrapLines(const std::vector<std::string>& lines, int width);
// Reads every line (at most 256 characters each), wraps it as WrapLines
// does, puts the text back and returns the number of lines.
int WrapEditLines(QPlainTextEdit* edit, int width);
// Empties lines and appends every line of the edit, each cut to 255 bytes.
void GetEditLines(const QPlainTextEdit* edit, std::vector<std::string>& lines);
// A message box without owner, with an empty caption and an OK button, of
// the formatted text (of any length); through the message-box service.
int MessageBoxFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
