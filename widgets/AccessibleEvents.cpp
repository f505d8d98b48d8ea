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

namespace {

QObject* g_heldObject = nullptr;
QAccessible::UpdateHandler g_forward = nullptr;

void DropHeldCaretEvents(QAccessibleEvent* event) {
  const QAccessible::Event type = event->type();
  if (event->object() == g_heldObject &&
      (type == QAccessible::TextCaretMoved || type == QAccessible::TextSelectionChanged))
    return;
  // Anything else goes on as without this handler.
  QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(g_forward);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(self);
}

}  // namespace

CHeldCaretEvents::CHeldCaretEvents(QObject* object) {
  if (g_heldObject || !object || !QAccessible::isActive()) return;
  m_holding = true;
  g_heldObject = object;
  m_previous = QAccessible::installUpdateHandler(DropHeldCaretEvents);
  g_forward = m_previous;
}

CHeldCaretEvents::~CHeldCaretEvents() {
  if (!m_holding) return;
  QAccessible::installUpdateHandler(m_previous);
  g_heldObject = nullptr;
  g_forward = nullptr;
}
