// A call made later on the event loop, in place of a posted window message:
// it runs once control is back in the loop, and not at all when the context
// object has gone by then.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <utility>

template <typename Function>
void PostCall(QObject* context, Function&& function) {
  QMetaObject::invokeMethod(context, std::forward<Function>(function), Qt::QueuedConnection);
}
