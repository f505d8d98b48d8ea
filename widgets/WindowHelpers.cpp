/*
 * Carries Win32-style dialog work over to Qt widgets. Controls bear an integer id in a dynamic
 * property; the Create functions set it, and lookup and centring read it. Command state reaches
 * menu items through a CZvCmdUI filled for each item and passed to the caller's handler. Captions
 * are matched by their raw text, ampersands included, and MnemonicKey is the one place that turns
 * a caption into an access key. Strings are UTF-8, while text widths and limits are mostly counted
 * in cp932 bytes.
 */
#include "WindowHelpers.h"

#include "Cp932.h"
#include "MessageBoxService.h"
#include "ScreenSupport.h"
#include "Trace.h"
#include "ZvComboAccessible.h"
#include "ZvEdit.h"

#include <QScreen>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {
constexpr const char* kIdProperty = "zvId";

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Searches below parent without entering other windows.
QWidget* FindById(const QWidget* parent, int id) {
  // This level is compared in full before any child is searched, so an id here wins over the same
  // id nested inside an earlier sibling. An untagged widget reads as id 0, so a search for 0 can
  // find one.
  for (QObject* child : parent->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || w->isWindow()) continue;
    if (GetDlgCtrlID(w) == id) return w;
  }
  for (QObject* child : parent->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || w->isWindow()) continue;
    if (QWidget* found = FindById(w, id)) return found;
  }
  return nullptr;
}
}  // namespace

void SetDlgCtrlID(QWidget* control, int id) {
  if (control) control->setProperty(kIdProperty, id);
}

int GetDlgCtrlID(const QWidget* control) {
  if (!control) return 0;
  const QVariant v = control->property(kIdProperty);
  // A missing tag and a tag of 0 look the same here; CenterChildWindows reads the property itself
  // to tell them apart.
  return v.isValid() ? v.toInt() : 0;
}

QWidget* GetDlgItem(const QWidget* parent, int id) { return parent ? FindById(parent, id) : nullptr; }

QCheckBox* CreateCheckBox(QWidget* parent, const std::string& caption, const QRect& rect, int id) {
  auto* box = new QCheckBox(Q(caption), parent);  // owned by parent
  box->setGeometry(rect);
  box->setFocusPolicy(Qt::StrongFocus);
  SetDlgCtrlID(box, id);
  box->show();
  return box;
}

QComboBox* CreateComboBox(QWidget* parent, const QRect& rect, int comboStyle, int lines, int id) {
  auto* box = new QComboBox(parent);  // owned by parent
  // Style 3 gives a pure list; with any other style the user can type into the box.
  box->setEditable(comboStyle != 3);
  const int itemHeight = QFontMetrics(parent ? parent->font() : box->font()).boundingRect("A").height();
  box->setMaxVisibleItems(std::max(lines, 1));
  // The height of rect is ignored: the closed box takes its height from the parent's font, and
  // lines limits only the dropped list.
  box->setGeometry(rect.left(), rect.top(), rect.width(), itemHeight + 6);
  SetDlgCtrlID(box, id);
  box->show();
  return box;
}

QPlainTextEdit* CreateEditBox(QWidget* parent, QRect& rect, int lines, int chars, int id) {
  auto* edit = new QPlainTextEdit(parent);  // owned by parent
  const QFontMetrics fm(parent ? parent->font() : edit->font());
  // rect is also an output: the caller gets back the size used. With an average character width of
  // 7, 20 chars give 140 pixels; chars of 0 or less keep the given width.
  if (chars > 0) rect.setWidth(chars * fm.averageCharWidth());
  // With a font height of 15 and no leading, 2 lines give 2 * (15 + 0 + 3) + 4 = 40 pixels. Fewer
  // than one line counts as one.
  rect.setHeight(std::max(lines, 1) * (fm.height() + fm.leading() + 3) + 4);
  edit->setGeometry(rect);
  edit->setFrameShape(QFrame::StyledPanel);
  edit->setFrameShadow(QFrame::Sunken);
  // Tab moves on to the next control instead of entering a tab character.
  edit->setTabChangesFocus(true);
  if (lines < 2) {
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  } else {
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
  SetDlgCtrlID(edit, id);
  edit->show();
  return edit;
}

QLabel* CreateStaticText(QWidget* parent, const std::string& text, const QRect& rect, int alignment) {
  auto* label = new QLabel(Q(text), parent);  // owned by parent
  label->setGeometry(rect);
  // An alignment of 0 keeps QLabel's default.
  if (alignment) label->setAlignment(Qt::Alignment(alignment));
  SetDlgCtrlID(label, kStaticId);
  label->show();
  return label;
}

QLabel* CreateStaticLabel(QWidget* parent, const std::string& text, const QRect& rect) {
  auto* label = new QLabel(parent);  // owned by parent
  label->setGeometry(rect);
  label->setWordWrap(false);
  // Shortened once, with the label's present font and width; a later change of either does not
  // redo it. FindLabelWindow then sees the shortened text, while the tooltip keeps the whole.
  label->setText(QFontMetrics(label->font()).elidedText(Q(text), Qt::ElideRight, rect.width()));
  label->setToolTip(Q(text));
  SetDlgCtrlID(label, kStaticId);
  label->show();
  return label;
}

bool CreateTextFont(const std::string& face, int height, bool bold, bool underline, QFont& font) {
  font = MakePointFont(face, 9, bold);
  // The 9 points hold only for height 0. The sign does not matter: -12 and 12 both give 12 pixels.
  if (height != 0) font.setPixelSize(std::abs(height));
  font.setBold(bold);
  font.setUnderline(underline);
  return true;
}

bool CreateRotatedFont(QFont& font, int height, int escapement, int /*orientation*/, bool bold,
                       const std::string& face, int* rotationTenths) {
  CreateTextFont(face, height, bold, false, font);
  // A QFont carries no rotation, so the angle goes back to the caller to apply when painting.
  if (rotationTenths) *rotationTenths = escapement;
  return true;
}

int CreateBlankBitmap(int width, int height, int /*bitsPerPixel*/, QImage& image) {
  if (width > 0 && height > 0) image = QImage(width, height, QImage::Format_RGB32);
  if (width <= 0 || height <= 0 || image.isNull()) {
    // Size for the trace only: 32 bits a pixel, rounded up to whole 16-bit units. A width of 3
    // gives ((96 + 15) / 16) * 2 = 12 bytes a row. The 64-bit type keeps large sizes from
    // overflowing, and negative ones count as 0.
    const long long rowBytes = ((static_cast<long long>(std::max(width, 0)) * 32 + 15) / 16) * 2;
    WriteTrace("ビットマップ生成失敗 Err = %d  Size = %lld\n", 8, rowBytes * std::max(height, 0));
    // A non-positive size leaves the caller's old image untouched above, so it is cleared here.
    image = QImage();
    return -1;
  }
  return 0;
}

QRect GetWindowRectInParent(const QWidget* window) { return window ? window->geometry() : QRect(); }

// Includes the window frame, which GetWindowRectInParent leaves out.
QSize GetWindowSize(const QWidget* window) { return window ? window->frameGeometry().size() : QSize(); }

void CenterChildWindows(QWidget* window) {
  if (!window) return;
  std::vector<QWidget*> children;
  // The bounding box of the children that take part; they all move by one offset, so their places
  // relative to each other stay.
  QRect united;
  for (QObject* child : window->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || w->isWindow() || w->geometry().isEmpty()) continue;
    const QVariant id = w->property(kIdProperty);
    // Only an explicit id of 0 keeps a child in place; an untagged child moves with the rest.
    if (id.isValid() && id.toInt() == 0) continue;
    children.push_back(w);
    united = united.united(w->geometry());
  }
  if (!children.empty()) {
    const QRect client = window->rect();
    // QRect's right is left + width - 1, hence the + 1. In a client 400 wide the centre is (0 +
    // 399 + 1) / 2 = 200; children spanning 10 to 109 have theirs at 60, so dx is 140.
    const int dx = (client.left() + client.right() + 1) / 2 - (united.left() + united.right() + 1) / 2;
    const int dy = (client.top() + client.bottom() + 1) / 2 - (united.top() + united.bottom() + 1) / 2;
    for (QWidget* w : children) w->move(w->pos() + QPoint(dx, dy));
  }
  window->update();
}

bool SetWindowZOrder(QWidget* window, QWidget* after) {
  if (!window || !after || window == after) return false;
  window->stackUnder(after);
  // The tab order follows the stacking: window comes right after the other, but only between
  // siblings.
  if (window->parentWidget() == after->parentWidget()) QWidget::setTabOrder(after, window);
  return true;
}

bool SetWindowTopMost(QWidget* window, bool topMost) {
  if (!window || !window->isWindow()) return false;
  // Read before the flag changes, because that hides the window; one that was hidden before must
  // stay hidden.
  const bool visible = window->isVisible();
  window->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
  if (visible) window->show();  // changing the flags hides a window
  return true;
}

void RejectOpenDialogs(const QWidget* except) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(widget);
    // done also ends the exec loop of a modal dialog, which then returns Rejected. Hidden dialogs
    // are left alone.
    if (dialog && widget != except && dialog->isVisible()) dialog->done(QDialog::Rejected);
  }
}

void ForceForegroundWindow(QWidget* current, QWidget* target) {
  if (!target || current == target) return;
  // showNormal would also undo a maximised state, so it is used only on a minimised window.
  if (target->isMinimized()) target->showNormal();
  else target->show();
  target->raise();
  target->activateWindow();
}

void CZvCmdUI::Enable(bool on) {
  if (action) action->setEnabled(on);
  if (control) control->setEnabled(on);
}

void CZvCmdUI::SetCheck(int check) {
  if (action) {
    // Must come first: setChecked has no effect on an action or button that is not checkable. Any
    // nonzero check counts as checked; there is no third state.
    action->setCheckable(true);
    action->setChecked(check != 0);
  }
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setCheckable(true);
    button->setChecked(check != 0);
  }
}

void CZvCmdUI::SetText(const std::string& text) {
  if (action) action->setText(Q(text));
  if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(Q(text));
}

namespace {
void UpdateMenuItems(QMenu* menu, const CmdUIHandler& handler) {
  for (QAction* action : menu->actions()) {
    // An item that opens a submenu gets no handler call itself; the items below it do.
    if (QMenu* sub = action->menu()) {
      UpdateMenuItems(sub, handler);
      continue;
    }
    bool ok = false;
    const unsigned id = action->data().toUInt(&ok);
    // The command id is the number in the action's data; items without one, or with 0, are passed
    // over.
    if (!ok || id == 0) continue;
    CZvCmdUI ui;
    ui.id = id;
    ui.action = action;
    handler(ui);
  }
}
}  // namespace

void UpdateDialogMenu(QWidget* window, const CmdUIHandler& handler) {
  if (!window || !handler) return;
  for (QMenuBar* bar : window->findChildren<QMenuBar*>())
    for (QAction* top : bar->actions())
      if (QMenu* menu = top->menu()) UpdateMenuItems(menu, handler);
}

int MnemonicKey(const std::string& text) {
  // Returns the upper-case ASCII code, which equals the Qt key code, or 0 for none. "&&" is a
  // literal ampersand: in "A&&B(&s)" the pair is skipped and the result is 'S'. The first single
  // ampersand decides, even when what follows is no ASCII letter or digit. Stopping one short of
  // the end keeps a trailing ampersand from reading past the text.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    const char c = text[i + 1];
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    return 0;
  }
  return 0;
}

void YieldAccessKeys(QWidget* view, const std::vector<int>& keys) {
  if (!view) return;
  for (QAbstractButton* button : view->findChildren<QAbstractButton*>()) {
    const int key = MnemonicKey(button->text().toStdString());
    // Keys must be in the upper-case form MnemonicKey returns. The caption keeps its ampersand,
    // and a later setText, such as the one in CZvCmdUI::SetText, derives the shortcut from it
    // again, so call this once the captions are final.
    if (key && std::find(keys.begin(), keys.end(), key) != keys.end()) button->setShortcut(QKeySequence());
  }
}

bool SendAltKey(QWidget* window, int key) {
  if (!window) return false;
  for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
    for (QAction* top : bar->actions()) {
      // A disabled menu does not take the key; the search goes on and may end in the key events
      // below.
      if (top->isEnabled() && top->menu() && MnemonicKey(top->text().toStdString()) == key) {
        bar->setActiveAction(top);
        return true;
      }
    }
  }
  QWidget* target = QApplication::focusWidget();
  // A focus in another window must not receive the keys, so they go to the given window itself.
  if (!target || target->window() != window->window()) target = window;
  QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  QKeyEvent keyDown(QEvent::KeyPress, key, Qt::AltModifier);
  QKeyEvent keyUp(QEvent::KeyRelease, key, Qt::AltModifier);
  QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  // sendEvent delivers before it returns, so the events can live on the stack. The false below
  // means only that no menu was opened, not that the key went unused.
  for (QKeyEvent* e : {&altDown, &keyDown, &keyUp, &altUp}) QApplication::sendEvent(target, e);
  return false;
}

void SelectListItem(QTreeWidget* list, int row, bool scroll) {
  if (!list) return;
  QTreeWidgetItem* item = list->topLevelItem(row);
  if (!item) return;
  item->setSelected(true);
  // The flags hold Select without Clear, so this call drops no other selected row; setCurrentItem
  // without flags, as in NotifyListClick, leaves that to the list's selection mode.
  list->setCurrentItem(item, 0, QItemSelectionModel::Select | QItemSelectionModel::Current);
  if (scroll) list->scrollToItem(item);
}

QRect GetListCellRect(QTreeWidget* list, int row, int column) {
  if (!list) return QRect();
  QTreeWidgetItem* item = list->topLevelItem(row);
  if (!item) return QRect();
  QRect r = list->visualItemRect(item);
  if (column != 0)
    return QRect(list->header()->sectionViewportPosition(column), r.top(), list->header()->sectionSize(column),
                 r.height());
  // The item's rectangle spans all columns, so column 0 is cut where column 1 begins. If that is
  // at 120, right becomes 119, as QRect counts its right edge in.
  if (list->columnCount() > 1) r.setRight(list->header()->sectionViewportPosition(1) - 1);
  return r;
}

bool NotifyListClick(QTreeWidget* list, int row, bool scroll) {
  if (!list) return false;
  QTreeWidgetItem* item = list->topLevelItem(row);
  if (!item) return false;
  list->setCurrentItem(item);
  // Raised by hand, since no mouse event occurs. The row is made current first, so that slots
  // reading the current item find the clicked one.
  emit list->itemClicked(item, 0);
  if (scroll) list->scrollToItem(item);
  return true;
}

QWidget* FindLabelWindow(const QWidget* window, const std::string& text) {
  if (!window) return nullptr;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    std::string own;
    if (auto* label = qobject_cast<QLabel*>(w)) own = label->text().toStdString();
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) own = button->text().toStdString();
    else continue;
    // Only the caption goes through cutToBytes, not text, so a caller looking for a very long
    // caption must pass it already cut.
    if (cp932::cutToBytes(own, 255) == text) return w;
  }
  return nullptr;
}

QWidget* FocusEditAfterLabel(QWidget* dialog, const std::string& labelText) {
  if (!dialog || labelText.empty()) return nullptr;
  QWidget* label = FindLabelWindow(dialog, labelText);
  if (!label) return nullptr;
  QWidget* next = nullptr;
  // A buddy is taken as it is; the tests for focus policy, enabled and visible apply only to the
  // search below.
  if (auto* l = qobject_cast<QLabel*>(label); l && l->buddy()) {
    next = l->buddy();
  } else {
    // The focus chain is a ring, so reaching the label again means that nothing suitable was
    // found.
    for (QWidget* w = label->nextInFocusChain(); w && w != label; w = w->nextInFocusChain()) {
      if (w->window() != dialog->window()) continue;
      if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible()) {
        next = w;
        break;
      }
    }
  }
  if (!next) return nullptr;
  // The focus moves even when next is no text field; the result is then null, so null does not
  // mean that the focus stayed.
  next->setFocus(Qt::TabFocusReason);
  if (auto* line = qobject_cast<QLineEdit*>(next)) {
    line->selectAll();
    return line;
  }
  if (auto* edit = qobject_cast<QPlainTextEdit*>(next)) {
    edit->selectAll();
    edit->ensureCursorVisible();
    return edit;
  }
  return nullptr;
}

namespace {
void NameControl(QWidget* control) {
  // A button with a caption already has that as its name.
  if (auto* button = qobject_cast<QAbstractButton*>(control); button && !button->text().isEmpty()) return;
  auto* combo = qobject_cast<QComboBox*>(control);
  if (combo) {
    // The label is tied to the combo only if it has no buddy yet, so an existing pairing stays.
    if (auto* label = qobject_cast<QLabel*>(ControlLabel(combo)); label && !label->buddy()) label->setBuddy(combo);
  }
  // A name given explicitly elsewhere wins over the label's text.
  if (control->accessibleName().isEmpty()) control->setAccessibleName(Q(ControlLabelText(control)));
  if (combo) CZvComboAccessible::NameParts(combo);
}
}  // namespace

void NameControls(QWidget* window) {
  if (!window) return;
  const QWidget* top = window->window();
  for (QWidget* w : window->findChildren<QWidget*>()) {
    // findChildren also descends into child windows, whose controls are not named here.
    if (w->window() != top || !(w->focusPolicy() & Qt::TabFocus)) continue;
    // The inner field of a combo or spin box is named with its box.
    const QWidget* parent = w->parentWidget();
    if (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent)) continue;
    NameControl(w);
  }
}

std::vector<std::string> WrapLines(const std::vector<std::string>& lines, int width) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    if (width <= 0) {
      out.push_back(line);
      continue;
    }
    std::string piece;
    std::size_t pieceBytes = 0;
    for (std::size_t pos = 0; pos < line.size();) {
      const std::size_t len = cp932::utf8CharLengthAt(line, pos);
      const std::string ch = line.substr(pos, len);
      const std::size_t bytes = cp932::byteLength(ch);
      // Width counts cp932 bytes, 2 for a kana: at width 5, "あいう" gives "あい" (4 bytes, and 6 would
      // be too many) and "う". The test for pieceBytes > 0 lets a character wider than the width
      // stand alone instead of adding an empty line before it.
      if (pieceBytes > 0 && pieceBytes + bytes > static_cast<std::size_t>(width)) {
        out.push_back(piece);
        piece.clear();
        pieceBytes = 0;
      }
      piece += ch;
      pieceBytes += bytes;
      pos += len;
    }
    // Adds the rest, and keeps an empty input line as an empty output line.
    out.push_back(piece);
  }
  return out;
}

int WrapEditLines(QPlainTextEdit* edit, int width) {
  if (!edit) return 0;
  std::vector<std::string> lines;
  // Each paragraph is read only up to 256 UTF-16 units, and only that part is written back.
  for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
    lines.push_back(block.text().left(256).toStdString());
  const std::vector<std::string> wrapped = WrapLines(lines, width);
  QStringList joined;
  for (const std::string& line : wrapped) joined << Q(line);
  // The wraps become real paragraph breaks, so a second call with a larger width does not join
  // them again. The returned count includes them and is 1 for an empty text.
  edit->setPlainText(joined.join('\n'));
  return edit->document()->blockCount();
}

void GetEditLines(const QPlainTextEdit* edit, std::vector<std::string>& lines) {
  // Cleared before the null check, so the caller never keeps old lines. A paragraph wrapped only
  // on screen counts as one line.
  lines.clear();
  if (!edit) return;
  for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
    lines.push_back(cp932::cutToBytes(block.text().toStdString(), 255));
}

int MessageBoxFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // The measuring call uses up its argument list, so it gets a copy and the second call the
  // original.
  va_copy(copy, args);
  const int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(needed > 0 ? static_cast<std::size_t>(needed) : 0, '\0');
  // needed leaves out the terminating null, hence the + 1, which lands on the string's own
  // terminator. On a format error the text stays empty and the box is still shown.
  if (needed > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  return ZvMessageBox(nullptr, text, std::string(), mb::kOk);
}

void ShowMaximized(QWidget* window) {
  if (!window) return;
  // Sizing first makes the screen's available area the normal geometry too, to which the window
  // returns from maximised.
  if (const QScreen* screen = window->screen()) window->setGeometry(screen->availableGeometry());
  window->showMaximized();
}

void HideTreeHeader(QTreeWidget* tree) {
  tree->setHeaderHidden(true);
  // Blank labels replace the header texts, at least one even for a tree without columns. The tree
  // must not be null.
  tree->setHeaderLabels(QStringList(std::max(tree->columnCount(), 1), QString()));
}
