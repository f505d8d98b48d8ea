/*
 * Supplies the accessibility interface for combo boxes, giving the displayed text both as the
 * Value and through read-only text calls. These go through Shown(), which asks the widget each
 * time, so nothing is cached. Install() must run before the factory can answer.
 */
#include "ZvComboAccessible.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace {

QAccessibleInterface* ComboBoxInterface(const QString& className, QObject* object) {
  // Qt tries the base class names too, so subclasses of QComboBox also match here.
  if (className != QLatin1String("QComboBox")) return nullptr;
  auto* box = qobject_cast<QComboBox*>(object);
  return box ? new CZvComboAccessible(box) : nullptr;
}

}  // namespace

CZvComboAccessible::CZvComboAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

void CZvComboAccessible::Install() {
  // The static's initializer runs once, so repeated calls register nothing more.
  static const bool installed = [] {
    QAccessible::installFactory(ComboBoxInterface);
    return true;
  }();
  (void)installed;
}

void CZvComboAccessible::NameParts(QComboBox* box) {
  if (!box) return;
  const QString name = box->accessibleName();
  if (name.isEmpty()) return;
  // The edit field stays unnamed: Orca reads an empty box's value from it,
  // and would say the name there as if typed.
  if (QAbstractItemView* list = box->view()) list->setAccessibleName(name);
}

QString CZvComboAccessible::Shown() const {
  // A box already destroyed gives a null object, hence an empty text.
  const auto* box = qobject_cast<const QComboBox*>(object());
  return box ? box->currentText() : QString();
}

void* CZvComboAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The cast adjusts the pointer to the second base; a plain this would reach the wrong vtable.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QString CZvComboAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return Shown();
  return QAccessibleWidget::text(t);
}

void CZvComboAccessible::selection(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = 0;
}

QString CZvComboAccessible::text(int startOffset, int endOffset) const {
  const QString shown = Shown();
  if (startOffset < 0) startOffset = 0;
  // A negative or too large end means the text's end: for "abc", (1, -1) gives "bc" and (3, 9)
  // gives nothing.
  if (endOffset < 0 || endOffset > shown.size()) endOffset = static_cast<int>(shown.size());
  return startOffset < endOffset ? shown.mid(startOffset, endOffset - startOffset) : QString();
}

int CZvComboAccessible::characterCount() const { return static_cast<int>(Shown().size()); }

QRect CZvComboAccessible::characterRect(int) const { return QRect(); }

QString CZvComboAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = offset;
  *endOffset = offset;
  return QString();
}
