/*
 * Reports changes of widgets to assistive technology through Qt's accessibility events and filters
 * caret and selection events on their way. One filter drops them for a single object while a
 * CHeldCaretEvents lives; the other lets them pass only for the object last reported as focused.
 * Both are update handlers that pass an event on by putting the handler they replaced back for the
 * length of one call. Their state is in globals without a lock.
 */
#include "AccessibleEvents.h"

#include <QAbstractItemView>
#include <QAccessibleEvent>
#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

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
  // The state passed here marks which flags changed, not their new values.
  QAccessibleStateChangeEvent event(object, changed);
  QAccessible::updateAccessibility(&event);
}

int CurrentItemAccessibleChild(QAbstractItemView* view) {
  if (!view || !view->currentIndex().isValid()) return -1;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
  if (!iface) return -1;
  // The view's interface answers its current item as the focus child.
  QAccessibleInterface* item = iface->focusChild();
  // The result is -1 whenever there is no current item to name.
  return item ? iface->indexOfChild(item) : -1;
}

void ReportCurrentItemAsFocus(QAbstractItemView* view) {
  // A view without the focus must not report any, or a reader would be led away from the real one.
  if (!view || !QAccessible::isActive() || !view->hasFocus()) return;
  const int child = CurrentItemAccessibleChild(view);
  if (child < 0) return;
  QAccessibleEvent event(view, QAccessible::Focus);
  // The child index makes the event stand for the item and not for the whole view.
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
  // updateAccessibility calls the installed handler, so with this filter still in place it would
  // call itself without end.
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(self);
}

}  // namespace

CHeldCaretEvents::CHeldCaretEvents(QObject* object) {
  // Only one hold exists at a time; a second returns here and its destructor leaves the first
  // alone.
  if (g_heldObject || !object || !QAccessible::isActive()) return;
  m_holding = true;
  g_heldObject = object;
  m_previous = QAccessible::installUpdateHandler(DropHeldCaretEvents);
  g_forward = m_previous;
}

CHeldCaretEvents::~CHeldCaretEvents() {
  if (!m_holding) return;
  // Takes the filter out before clearing the globals it uses.
  QAccessible::installUpdateHandler(m_previous);
  g_heldObject = nullptr;
  g_forward = nullptr;
}

namespace {

QPointer<QObject> g_toldFocus;
QAccessible::UpdateHandler g_beforeFocusFirst = nullptr;

// Before any focus event g_toldFocus is null and nothing matches, so caret events are dropped.
bool PartOfToldFocus(QObject* object) {
  for (QObject* o = object; o; o = o->parent())
    if (o == g_toldFocus) return true;
  return false;
}

// A field that lost the focus (its selection going as it does) has
// nothing more to tell: Orca would say "unselected" on the way out.
bool TellsCaret(QObject* object) {
  if (!PartOfToldFocus(object)) return false;
  auto* widget = qobject_cast<QWidget*>(object);
  QWidget* focus = QApplication::focusWidget();
  return !widget || (focus && (widget == focus || focus->isAncestorOf(widget)));
}

// Notes the focus before passing it on, so caret events that follow from it already count.
void FocusFirst(QAccessibleEvent* event) {
  const QAccessible::Event type = event->type();
  if (type == QAccessible::Focus)
    g_toldFocus = event->object();
  else if ((type == QAccessible::TextCaretMoved || type == QAccessible::TextSelectionChanged) &&
           !TellsCaret(event->object()))
    return;
  QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(g_beforeFocusFirst);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(self);
}

}  // namespace

void InstallFocusFirstCaretEvents() {
  // Runs once. A second installation would store FocusFirst as its own predecessor and make it
  // call itself without end.
  static const bool installed = [] {
    g_beforeFocusFirst = QAccessible::installUpdateHandler(FocusFirst);
    return true;
  }();
  (void)installed;
}
