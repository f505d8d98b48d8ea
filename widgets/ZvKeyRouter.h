// Keys reach the speaking controls, dialogs and views before the focused
// control handles them: each key message is offered to the focused control
// and then to each of its parents up to its window, the first that takes it
// ends the walk (the order a Windows program's message pre-translation has).
#pragma once

#include <QObject>

class QKeyEvent;

// A control, dialog or view that looks at key messages first.
class IZvKeyHook {
 public:
  virtual ~IZvKeyHook() = default;
  // True: the key is consumed and goes no further.
  virtual bool PreTranslateKey(QKeyEvent* event) = 0;
};

// The router is a child of the application object, made by the first
// speaking widget that needs it.
class CZvKeyRouter : public QObject {
 public:
  static void Ensure();
  // True while the focus comes back to a control from a menu that closed:
  // the focus never left the window, so the control is not said again.
  static bool FocusBackFromMenu();
  // True for a focus change that only opens or closes a menu: a popup's, or
  // the menu bar's, which takes the focus while its menus are walked by keys
  // and gives it back as they close.
  static bool IsMenuFocusReason(Qt::FocusReason reason);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CZvKeyRouter() = default;

  bool m_bBackFromMenu = false;
};
