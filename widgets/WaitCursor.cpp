/*
 * Pushes an override cursor and pops it on destruction only if it was pushed, so nested objects
 * stay balanced.
 */
#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

CZvWaitCursor::CZvWaitCursor() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_shown = true;
  }
}

CZvWaitCursor::~CZvWaitCursor() {
  if (m_shown && QGuiApplication::instance()) QGuiApplication::restoreOverrideCursor();
}
