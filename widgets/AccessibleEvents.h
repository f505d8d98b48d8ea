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
