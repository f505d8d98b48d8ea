/*
 * Answers a screen reader's queries about CZvEdit fields. A factory registered with Qt builds one
 * interface object per field, and each query then reads the live QLineEdit, so no text, caret or
 * selection is cached here. Text, length and value go through Shown(), which keeps offsets
 * consistent with what is displayed and a hidden text unspoken.
 */
#include "ZvEditAccessible.h"

#include "ZvEdit.h"

#include <QLineEdit>

namespace {

QAccessibleInterface* EditInterface(const QString& className, QObject* object) {
  // CZvEdit has no Q_OBJECT, so its meta-object still reports "QLineEdit"; the dynamic_cast tells
  // it from a plain line edit. Null leaves the object to Qt's other factories.
  if (className != QLatin1String("QLineEdit")) return nullptr;
  auto* field = dynamic_cast<CZvEdit*>(object);
  return field ? new CZvEditAccessible(field) : nullptr;
}

}  // namespace

CZvEditAccessible::CZvEditAccessible(QLineEdit* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

void CZvEditAccessible::Install() {
  // Every CZvEdit constructor comes through here; the static initialiser registers the factory for
  // the first one only.
  static const bool installed = [] {
    QAccessible::installFactory(EditInterface);
    return true;
  }();
  (void)installed;
}

QLineEdit* CZvEditAccessible::Field() const { return static_cast<QLineEdit*>(object()); }

QString CZvEditAccessible::Shown() const {
  return Field()->echoMode() == QLineEdit::Normal ? Field()->text() : Field()->displayText();
}

void* CZvEditAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The cast must name the text base: it is the second base class, so its address differs from
  // this, and a void* can't be adjusted later.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State CZvEditAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  s.editable = !Field()->isReadOnly();
  s.readOnly = Field()->isReadOnly();
  s.selectableText = true;
  s.passwordEdit = Field()->echoMode() != QLineEdit::Normal;
  return s;
}

QString CZvEditAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return Shown();
  return QAccessibleWidget::text(t);
}

void CZvEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  // A line edit has at most one selection, index 0; any other index reports the empty range 0 to
  // 0.
  if (selectionIndex != 0 || !Field()->hasSelectedText()) return;
  *startOffset = Field()->selectionStart();
  *endOffset = Field()->selectionEnd();
}

int CZvEditAccessible::selectionCount() const { return Field()->hasSelectedText() ? 1 : 0; }

void CZvEditAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void CZvEditAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) Field()->deselect();
}

void CZvEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  // Qt takes a start and a length: offsets 2 and 5 become start 2, length 3.
  if (selectionIndex == 0) Field()->setSelection(startOffset, endOffset - startOffset);
}

int CZvEditAccessible::cursorPosition() const { return Field()->cursorPosition(); }

void CZvEditAccessible::setCursorPosition(int position) { Field()->setCursorPosition(position); }

QString CZvEditAccessible::text(int startOffset, int endOffset) const {
  const QString shown = Shown();
  if (startOffset < 0) startOffset = 0;
  // A negative or too large end means the end of the text: for 山田太郎, offsets 2 and -1 become 2 and
  // 4 and give 太郎.
  if (endOffset < 0 || endOffset > shown.size()) endOffset = static_cast<int>(shown.size());
  return startOffset < endOffset ? shown.mid(startOffset, endOffset - startOffset) : QString();
}

int CZvEditAccessible::characterCount() const { return static_cast<int>(Shown().size()); }

QRect CZvEditAccessible::characterRect(int) const {
  // The field's own box: a reader only needs to know where to look.
  return QRect(Field()->mapToGlobal(QPoint(0, 0)), Field()->size());
}

int CZvEditAccessible::offsetAtPoint(const QPoint& point) const {
  return Field()->cursorPositionAt(Field()->mapFromGlobal(point));
}

// The line edit scrolls to keep its caret in view, so the caret itself moves and a selection is
// dropped.
void CZvEditAccessible::scrollToSubstring(int startIndex, int) { Field()->setCursorPosition(startIndex); }

QString CZvEditAccessible::attributes(int, int* startOffset, int* endOffset) const {
  // One run over the whole text: the field has one look.
  *startOffset = 0;
  *endOffset = characterCount();
  return QString();
}
