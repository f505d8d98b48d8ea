/*
 * Hands a key typed on a view to its field, moving the focus there before sending the event on.
 */
#include "ZvTypedKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "ScreenSupport.h"

bool ZvPassTypedKey(QWidget& view, QWidget* field, QKeyEvent* event) {
  const bool typed = !event->text().isEmpty() && event->text().front().isPrint() &&
                     !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (!typed || !view.hasFocus() || !field || !field->isVisible() || !field->isEnabled()) return false;
  {
    // Lives only in this block, so it has ended before the field handles the key.
    const CZvQuietFocus quiet;
    field->setFocus(Qt::OtherFocusReason);
  }
  QApplication::sendEvent(field, event);
  return true;
}
