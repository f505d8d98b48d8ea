// Tells screen readers (through the accessibility bridge, AT-SPI on Linux)
// what changed on screen where Qt itself says nothing, so that a reader such
// as Orca reads what is shown, not what was shown before.
#pragma once

#include <QAccessible>

class QAbstractItemView;
class QObject;
class QString;

// The object's accessible name / description changed (a window reused for
// new contents, a menu item whose text changed).
void NotifyNameChanged(QObject* object);
void NotifyDescriptionChanged(QObject* object);
// The object's accessible value is now value.
void NotifyValueChanged(QObject* object, const QString& value);
// States of the object changed (checked, enabled, ...).
void NotifyStateChanged(QObject* object, QAccessible::State changed);
// Reports the view's current item as the focused child (the active
// descendant), so that a reader says the item, not only the view's kind.
// Qt does so only when the current item changes while the view has the
// focus, not when the focus comes to the view.
void ReportCurrentItemAsFocus(QAbstractItemView* view);
// The accessible child of the view that is its current item; -1 when none.
int CurrentItemAccessibleChild(QAbstractItemView* view);

// While it lives, the caret and selection changes of the object are not told
// to screen readers: a field that selects its text as it takes the focus
// would otherwise announce them before Qt announces the focus, and Orca then
// says the selection instead of the field. Only one at a time.
class CHeldCaretEvents {
 public:
  explicit CHeldCaretEvents(QObject* object);
  ~CHeldCaretEvents();
  CHeldCaretEvents(const CHeldCaretEvents&) = delete;
  CHeldCaretEvents& operator=(const CHeldCaretEvents&) = delete;

 private:
  QAccessible::UpdateHandler m_previous = nullptr;
  bool m_holding = false;
};

// Installs, once, the rule that a text field's caret and selection changes
// reach screen readers only from the control whose focus they were last
// told of (or a part of it). A field tells them as it takes the focus, before
// Qt tells the focus, or while the user works in another control (a field
// filled or made anew beside it): Orca takes such a change in a field that
// has the focus by the time it looks for its new place, goes there without a
// word, and then has nothing to say when the focus is told.
void InstallFocusFirstCaretEvents();
