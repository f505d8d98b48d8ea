#include "ZvKeyRouter.h"

#include "AccessibleEvents.h"
#include "ScreenSupport.h"
#include "VoiceReader.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

namespace {
constexpr const char* kRouterName = "zvKeyRouter";
}

void CZvKeyRouter::Ensure() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || app->findChild<CZvKeyRouter*>(kRouterName, Qt::FindDirectChildrenOnly)) return;
  auto* router = new CZvKeyRouter;  // owned by the application object
  router->setObjectName(kRouterName);
  router->setParent(app);
  app->installEventFilter(router);
}

bool CZvKeyRouter::FocusBackFromMenu() {
  QCoreApplication* app = QCoreApplication::instance();
  const auto* router = app ? app->findChild<CZvKeyRouter*>(kRouterName, Qt::FindDirectChildrenOnly) : nullptr;
  return router && router->m_bBackFromMenu;
}

bool CZvKeyRouter::IsMenuFocusReason(Qt::FocusReason reason) {
  return reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

bool CZvKeyRouter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::FocusIn) {
    if (IsMenuFocusReason(static_cast<QFocusEvent*>(event)->reason()) && watched->isWidgetType() &&
        !qobject_cast<QMenuBar*>(watched)) {
      // The control handles this focus right after this filter; the flag
      // is lowered once it has.
      m_bBackFromMenu = true;
      QMetaObject::invokeMethod(this, [this] { m_bBackFromMenu = false; }, Qt::QueuedConnection);
    }
    // After Qt has told of the focus on the view itself, tell of its item.
    if (auto* view = qobject_cast<QAbstractItemView*>(watched)) {
      QMetaObject::invokeMethod(
          view, [view] { ReportCurrentItemAsFocus(view); }, Qt::QueuedConnection);
    }
    return false;
  }
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::MouseButtonPress) return false;
  auto* receiver = qobject_cast<QWidget*>(watched);
  if (!receiver) return false;
  // A key the focused control leaves alone travels on to its parents through
  // this filter again; only its first stop is pre-translated.
  QWidget* focus = QApplication::focusWidget();
  const bool first = receiver == focus || (receiver->isWindow() && (!focus || focus->window() != receiver));
  if (!first && type != QEvent::MouseButtonPress) return false;
  // The user's own action: what the program says next may cut off the
  // message under way. Told before any handler of the key speaks.
  if (type != QEvent::KeyRelease) {
    if (CVoiceReader* voice = ZvVoice()) voice->UserActed();
  }
  if (type == QEvent::MouseButtonPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  for (QPointer<QWidget> w = receiver; w;) {
    if (auto* hook = dynamic_cast<IZvKeyHook*>(w.data()); hook && hook->PreTranslateKey(key)) return true;
    if (!w || w->isWindow()) break;
    w = w->parentWidget();
  }
  return false;
}
