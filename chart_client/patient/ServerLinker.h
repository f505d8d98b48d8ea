// The receiving end of the program link: the appointment client writes a
// text into the link block and sets the link event; a reader thread notices
// it and has the owner window handle it on the UI thread. The ready event
// tells the sender that a text can be taken.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "LinkShm.h"
#include "NamedEvent.h"

class QObject;

// A received link text taken apart: "PSEL", "<item>=<value>", "日付=...".
struct LinkCommand {
  std::vector<std::string> params;
  // Element 1 when the text selects a patient by one of the items the
  // sender uses (ID, 名前, フリガナ, 電話番号) with a value fit for it.
  bool selects = false;
  std::string column;
  std::string value;
};
LinkCommand ParseLinkText(const std::string& text);

class CServerLinker {
 public:
  static constexpr int kWaitMs = 10;
  static constexpr int kPauseMs = 50;

  CServerLinker() = default;
  virtual ~CServerLinker();
  CServerLinker(const CServerLinker&) = delete;
  CServerLinker& operator=(const CServerLinker&) = delete;

  // Creates the events and the block and starts the reader thread, which
  // calls onLink on the owner's thread for every text. False when the link
  // stays off for this run.
  bool Initialize(QObject* owner, std::function<void()> onLink);
  void SetReady(bool ready);
  // The 500 bytes of the block; false when it cannot be locked.
  bool ReadLink(char* buffer);
  // Stops the thread before the events are closed; a second call does nothing.
  void Close();

 private:
  void ReadThread();

  QObject* m_owner = nullptr;
  std::function<void()> m_onLink;
  NamedEvent m_eventLink;
  NamedEvent m_eventReady;
  CLinkShm m_shm;
  std::thread m_thread;
  std::atomic<bool> m_bRunning{false};
};
