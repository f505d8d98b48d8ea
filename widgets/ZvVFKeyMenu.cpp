/*
 * Ties function keys to a label and something to carry out, over two presses: the first speaks the
 * label, the second acts. Both key handlers go through Press, which finds the item and arms or
 * disarms its key in m_lastKey. The item vectors run in parallel, one index per item, so AddItem
 * and AddCommand each push to all of them.
 */
#include "ZvVFKeyMenu.h"

#include "QueuedCall.h"
#include "ScreenSupport.h"
#include "WindowHelpers.h"

#include <QWidget>

CZvVFKeyMenu::~CZvVFKeyMenu() = default;

void CZvVFKeyMenu::AddItem(unsigned key, const std::string& label, Action run) {
  m_keys.push_back(key);
  m_labels.push_back(label);
  m_commands.push_back(0);
  m_actions.push_back(std::move(run));
}

void CZvVFKeyMenu::AddCommand(unsigned key, const std::string& label, unsigned command) {
  m_keys.push_back(key);
  m_labels.push_back(label);
  m_commands.push_back(command);
  m_actions.emplace_back();
}

void CZvVFKeyMenu::SetOwner(QObject* owner) { m_pOwner = owner; }

int CZvVFKeyMenu::Press(unsigned key, bool& second) {
  int index = -1;
  for (std::size_t i = 0; i < m_keys.size(); ++i) {
    if (m_keys[i] == key) {
      index = static_cast<int>(i);
      break;
    }
  }
  if (index < 0) return -1;
  // With items on F2 and F3, the presses F2, F3, F2, F2 speak three times and act on the fourth.
  // Clearing m_lastKey then makes a further F2 speak again.
  second = key == m_lastKey;
  if (second) {
    m_lastKey = kNone;
  } else {
    m_lastKey = key;
    ZvSpeak(m_labels[index] + "メニューを開く");
  }
  return index;
}

int CZvVFKeyMenu::OnMenuKey(unsigned key) {
  bool second = false;
  const int index = Press(key, second);
  if (index < 0) return 0;
  if (!second) return 1;
  if (m_actions[index]) {
    m_actions[index]();
  } else if (auto* window = qobject_cast<QWidget*>(m_pOwner.data())) {
    SendAltKey(window, static_cast<int>(key));
  }
  return 2;
}

int CZvVFKeyMenu::OnCommandKey(unsigned key) {
  bool second = false;
  const int index = Press(key, second);
  if (index < 0) return 0;
  if (!second) return 1;
  const unsigned command = m_commands[index];
  if (m_pOwner && command != 0) {
    // The posted call holds a QPointer, which turns null if the owner is destroyed before it runs;
    // the cast then gives null and the command is dropped.
    QPointer<QObject> owner = m_pOwner;
    PostCall(m_pOwner.data(), [owner, command] {
      if (auto* target = dynamic_cast<IZvCommandTarget*>(owner.data())) target->OnCommand(command);
    });
  }
  return 2;
}
