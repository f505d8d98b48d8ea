#include "AccessibleEvents.h"

#include <QAbstractItemView>
#include <QAccessibleEvent>
#include <QObject>
#include <QString>

void NotifyNameChanged(QObject* object) {
  if (!object) return;
  QAccessibleEvent event(object, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

void NotifyDescriptionChanged(QObject* object) {
  if (!object) return;
  QAccessibleEvent event(object, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&event);
}

void NotifyValueChanged(QObject* object, const QString& value) {
  if (!object) return;
  QAccessibleValueChangeEvent event(object, value);
  QAccessible::updateAccessibility(&event);
}

void NotifyStateChanged(QObject* object, QAccessible::State changed) {
  if (!object) return;
  QAccessibleStateChangeEvent event(object, changed);
  QAccessible::updateAccessibility(&event);
}

int CurrentItemAccessibleChild(QAbstractItemView* view) {
  if (!view || !view->currentIndex().isValid()) return -1;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
  if (!iface) return -1;
  // The view's interface answers its current item as the focus child.
  QAccessibleInterface* item = iface->focusChild();
  return item ? iface->indexOfChild(item) : -1;
}

void ReportCurrentItemAsFocus(QAbstractItemView* view) {
  if (!view || !QAccessible::isActive() || !view->hasFocus()) return;
  const int child = CurrentItemAccessibleChild(view);
  if (child < 0) return;
  QAccessibleEvent event(view, QAccessible::Focus);
  event.setChild(child);
  QAccessible::updateAccessibility(&event);
}
