// Keys typed into the program from its standard input, one key a line, when
// the environment has ORLO_KEY_FEED=1: an end-to-end test drives the program
// as a keyboard would on a display that has none (the offscreen platform).
// A line names a key as a key sequence does: "Tab", "Ctrl+Z", "F1",
// "Return", "a"; a line of one character (kana too) types it. Each key is
// pressed and released at the focused control.
#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <string>

class QSocketNotifier;

class CKeyFeed : public QObject {
 public:
  static constexpr const char* kVariable = "ORLO_KEY_FEED";

  // A feed on standard input when the variable asks for one, else null.
  static std::unique_ptr<CKeyFeed> FromEnvironment();

  explicit CKeyFeed(int fd);
  ~CKeyFeed() override;

  // Presses and releases the named key; false when the name is no key.
  static bool Type(const QString& name);

 private:
  void OnReadable();

  int m_fd;
  std::unique_ptr<QSocketNotifier> m_notifier;
  std::string m_pending;
};
