// The function-key menu: a key pressed once says what it would do, the same
// key pressed again right after does it. Keys are Qt key codes (Qt::Key_F2).
#pragma once

#include <QPointer>
#include <QObject>

#include <functional>
#include <string>
#include <vector>

// A window that carries out numbered commands (a frame's menu commands).
class IZvCommandTarget {
 public:
  virtual ~IZvCommandTarget() = default;
  virtual void OnCommand(unsigned id) = 0;
};

class CZvVFKeyMenu {
 public:
  using Action = std::function<void()>;

  CZvVFKeyMenu() = default;
  virtual ~CZvVFKeyMenu();

  // Dialog use: the second press runs `run`, or without one opens the
  // owner's menu whose access key is the key (Alt+key).
  void AddItem(unsigned key, const std::string& label, Action run = Action());
  // Frame use: the second press posts the command to the owner.
  void AddCommand(unsigned key, const std::string& label, unsigned command);
  // The window that gets Alt+key or the commands; for commands it must be an
  // IZvCommandTarget.
  void SetOwner(QObject* owner);

  // 0: the key has no item; 1: its label was spoken; 2: carried out.
  int OnMenuKey(unsigned key);
  int OnCommandKey(unsigned key);

  unsigned LastKey() const { return m_lastKey; }
  bool IsEmpty() const { return m_keys.empty(); }

 private:
  // The index of the key's item after the first-press / second-press step;
  // -1 when the key has no item. second: this press carries it out.
  int Press(unsigned key, bool& second);

  QPointer<QObject> m_pOwner;
  std::vector<unsigned> m_keys;
  std::vector<std::string> m_labels;
  std::vector<unsigned> m_commands;  // 0 for items without a command
  std::vector<Action> m_actions;
  static constexpr unsigned kNone = ' ';
  unsigned m_lastKey = kNone;
};
