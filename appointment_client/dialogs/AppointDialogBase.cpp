/*
 * Gives dialogs their Enter key handling, message boxes that hand the keyboard back, and helpers
 * for combo boxes. Enter goes first to the derived dialog's OnEnter, then to OnOK if a one-line
 * box has the focus, and otherwise on to the base class.
 */
#include "AppointDialogBase.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include "AppContext.h"
#include "Trace.h"

bool CAppointDialogBase::PreTranslateKey(QKeyEvent* event) {
  if (event->type() == QEvent::KeyPress && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      !(event->modifiers() & Qt::AltModifier)) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && isAncestorOf(focus) && OnEnter(focus)) return true;
    // A null focus fails both casts, so isAncestorOf below is not called with it.
    const bool oneLine = qobject_cast<QLineEdit*>(focus) || qobject_cast<QComboBox*>(focus);
    if (oneLine && isAncestorOf(focus)) {
      OnOK();
      return true;
    }
  }
  return CZvVDialogBase::PreTranslateKey(event);
}

int CAppointDialogBase::Message(const std::string& text, unsigned type) {
  WriteTrace("[CZezidiruApp::Message] %s\n", text.c_str());
  // The QPointer turns null if the control is destroyed while the box is open.
  const QPointer<QWidget> focus = QApplication::focusWidget();
  const int answer = AppContext().MessageBoxes().Show(this, text, AppContext().ProductName(), type);
  activateWindow();
  if (focus && focus->isVisible()) focus->setFocus(Qt::OtherFocusReason);
  return answer;
}

// Typing over a chosen entry can leave the index where it was, so the text has to match as well.
bool CAppointDialogBase::Picked(const QComboBox& box) {
  return box.currentIndex() >= 0 && box.itemText(box.currentIndex()) == box.currentText();
}

void CAppointDialogBase::Fill(QComboBox& box, const std::vector<std::string>& list, const std::string& text) {
  box.clear();
  for (const std::string& entry : list) box.addItem(QString::fromStdString(entry));
  // Without a match the index is -1, which empties the edit text; setEditText then supplies it,
  // and Picked reports false.
  const int index = box.findText(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
  box.setCurrentIndex(index);
  if (index < 0) box.setEditText(QString::fromStdString(text));
}
