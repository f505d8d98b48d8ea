#include "KeyFeed.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

std::unique_ptr<CKeyFeed> CKeyFeed::FromEnvironment() {
  const char* value = std::getenv(kVariable);
  if (!value || std::strcmp(value, "1") != 0) return nullptr;
  return std::make_unique<CKeyFeed>(STDIN_FILENO);
}

CKeyFeed::CKeyFeed(int fd) : m_fd(fd), m_notifier(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read)) {
  connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { OnReadable(); });
}

CKeyFeed::~CKeyFeed() = default;

void CKeyFeed::OnReadable() {
  char buffer[256];
  const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
  if (n <= 0) {
    // The end of the input (or an error) ends the feed.
    m_notifier->setEnabled(false);
    return;
  }
  m_pending.append(buffer, static_cast<std::size_t>(n));
  for (std::size_t end; (end = m_pending.find('\n')) != std::string::npos;) {
    const QString line = QString::fromStdString(m_pending.substr(0, end)).trimmed();
    m_pending.erase(0, end + 1);
    if (!line.isEmpty()) Type(line);
  }
}

bool CKeyFeed::Type(const QString& name) {
  const QKeySequence sequence = QKeySequence::fromString(name, QKeySequence::PortableText);
  if (sequence.count() != 1) return false;
  const QKeyCombination combination = sequence[0];
  const int key = combination.key();
  const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
  QString text;
  // Any one character carries its text, kana too, as committed input does.
  if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier)) && key >= Qt::Key_Space && key <= 0xffff &&
      QChar(key).isPrint())
    text = (modifiers & Qt::ShiftModifier) ? QString(QChar(key)) : QString(QChar(key)).toLower();
  // An open menu takes the keys before the focused control, as it grabs
  // the keyboard on a display.
  QWidget* target = QApplication::activePopupWidget();
  if (!target) target = QApplication::focusWidget();
  if (!target) target = QApplication::activeModalWidget();
  if (!target) target = QApplication::activeWindow();
  if (!target) return false;
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  // The press may have moved the focus; the release goes where it is now.
  QWidget* now = QApplication::activePopupWidget();
  if (!now) now = QApplication::focusWidget();
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(now ? now : target, &release);
  return true;
}
