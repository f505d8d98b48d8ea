#include "VoiceReader.h"

#include "WindowText.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
// Waits without limit.
constexpr int kNoLimit = -1;
// How often held focus speech looks whether the message before it has ended.
constexpr int kHeldPollMs = 25;
}  // namespace

CVoiceReader::CVoiceReader() = default;

CVoiceReader::~CVoiceReader() { Destroy(); }

int CVoiceReader::Init() {
  m_pReader = m_factory.CreateScReader();
  return m_pReader ? 1 : 0;
}

void CVoiceReader::Destroy() {
  DropHeld();
  m_bMessage = false;
  m_lastFocus.clear();
  m_factory.Destroy();
  m_pReader = nullptr;
}

void CVoiceReader::Speak(const std::string& text, int interrupt, Kind kind) {
  if (kind == Kind::Focus && !text.empty()) {
    // The same place said again with no key in between (a window activated
    // twice, a view refilled) tells the user nothing new.
    if (text == m_lastFocus) return;
    m_lastFocus = text;
  }
  if (kind == Kind::Focus && interrupt && m_bMessage && !text.empty() && m_pReader->GetStatus()) {
    // A message is still being heard: this focus speech waits for its end,
    // replacing any focus speech that waited before it.
    m_held = text;
    SendHeldWhenQuiet();
    return;
  }
  if (interrupt) {
    DropHeld();
    m_pReader->Stop();
  } else {
    m_pReader->WaitEnd(kNoLimit);
    if (!m_held.empty()) {
      // What waited comes first, as it was asked for first.
      const std::string held = std::move(m_held);
      DropHeld();
      m_pReader->Read(held.c_str(), nullptr);
      m_pReader->WaitEnd(kNoLimit);
    }
  }
  m_pReader->Read(text.c_str(), nullptr);
  if (!text.empty()) m_bMessage = kind == Kind::Message;
}

void CVoiceReader::SendHeldWhenQuiet() {
  if (!m_heldTimer) {
    if (!QCoreApplication::instance()) {
      // No event loop to wait in: queue it behind the message.
      const std::string held = std::move(m_held);
      DropHeld();
      m_pReader->Read(held.c_str(), nullptr);
      return;
    }
    m_heldTimer = std::make_unique<QTimer>();
    m_heldTimer->setInterval(kHeldPollMs);
    QObject::connect(m_heldTimer.get(), &QTimer::timeout, [this] {
      if (!m_pReader || m_held.empty()) {
        DropHeld();
        return;
      }
      if (m_pReader->GetStatus()) return;
      const std::string held = std::move(m_held);
      DropHeld();
      m_bMessage = false;
      m_pReader->Read(held.c_str(), nullptr);
    });
  }
  if (!m_heldTimer->isActive()) m_heldTimer->start();
}

void CVoiceReader::DropHeld() {
  m_held.clear();
  if (m_heldTimer) m_heldTimer->stop();
}

void CVoiceReader::UserActed() {
  // Held focus speech still follows the message, unless what the key makes
  // the program say cuts both off.
  m_bMessage = false;
  m_lastFocus.clear();
}

void CVoiceReader::ReadText(const std::string& text, int interrupt, int wait) {
  if (!m_pReader) return;
  Speak(text, interrupt, Kind::Message);
  if (wait) WaitRead(kNoLimit);
}

void CVoiceReader::ReadTextLimit(const std::string& text, int interrupt, unsigned int limit) {
  if (!m_pReader) return;
  Speak(text, interrupt, Kind::Message);
  // A limit beyond the int range comes out negative: no limit.
  if (limit != 0) m_pReader->WaitEnd(static_cast<int>(limit));
}

void CVoiceReader::ReadControl(const QWidget* control, int interrupt, int wait) {
  if (!m_pReader || !control) return;
  ReadText(WindowText(control), interrupt, wait);
}

void CVoiceReader::ReadControlWithLabel(const QWidget* control, int interrupt, int wait) {
  if (!m_pReader || !control || ReaderReadsFocus()) return;
  std::string text;
  if (const QWidget* label = PreviousTabItem(control)) text = WindowText(label) + " ";
  text += WindowText(control);
  ReadFocus(text, interrupt, wait);
}

void CVoiceReader::ReadFocus(const std::string& text, int interrupt, int wait) {
  if (!m_pReader || ReaderReadsFocus() || IsFocusQuiet()) return;
  Speak(text, interrupt, Kind::Focus);
  if (wait) WaitRead(kNoLimit);
}

void CVoiceReader::ReadFocusHeading(const std::string& text) {
  if (!m_pReader || ReaderReadsFocus() || IsFocusQuiet() || text.empty()) return;
  // The same place said again with no key in between, as for focus speech.
  if (text == m_lastFocus) return;
  m_lastFocus = text;
  if (m_bMessage && m_pReader->GetStatus()) {
    m_held = text;
    SendHeldWhenQuiet();
    return;
  }
  Speak(text, 1, Kind::Message);
}

int CVoiceReader::SetFocusQuiet(int on) {
  const int previous = IsFocusQuiet();
  if (on) ++m_nFocusQuiet;
  else if (m_nFocusQuiet > 0) --m_nFocusQuiet;
  return previous;
}

int CVoiceReader::ReaderReadsFocus() { return m_pReader && m_pReader->ReadsFocus() ? 1 : 0; }

void CVoiceReader::StopRead() {
  DropHeld();
  m_bMessage = false;
  m_lastFocus.clear();
  if (m_pReader) m_pReader->Stop();
}

void CVoiceReader::WaitRead(int limit) {
  if (!m_pReader) return;
  m_pReader->WaitEnd(limit);
  if (m_held.empty()) return;
  const std::string held = std::move(m_held);
  DropHeld();
  m_bMessage = false;
  m_pReader->Read(held.c_str(), nullptr);
  m_pReader->WaitEnd(limit);
}

int CVoiceReader::SetRead(int on) { return m_pReader ? m_pReader->SetRead(on) : 0; }

int CVoiceReader::GetRead() { return m_pReader ? m_pReader->GetRead() : 0; }

int CVoiceReader::SetReadForPcTalker(int on) {
  if (!m_pReader) return 0;
  return IsPCTalker() ? m_pReader->SetRead(on) : m_pReader->GetRead();
}

int CVoiceReader::SetReadIME(int on) { return SetReadForPcTalker(on); }

int CVoiceReader::SetReadTreeList(int on) { return SetReadForPcTalker(on); }

int CVoiceReader::GetReaderID() { return m_pReader ? m_pReader->m_nReaderID : kReaderNone; }

std::string CVoiceReader::GetScReaderName() { return m_pReader ? m_factory.GetScReaderName() : std::string(); }

int CVoiceReader::IsPCTalker() {
  const int id = GetReaderID();
  return id >= kReaderPcTalkerXP && id <= kReaderPcTalker7 ? 1 : 0;
}

int CVoiceReader::IsFocusTalk() { return GetReaderID() == kReaderFocusTalk ? 1 : 0; }

int CVoiceReader::IsXPReader() { return GetReaderID() == kReaderXPReader ? 1 : 0; }

int CVoiceReader::IsOrca() { return GetReaderID() == kReaderOrca ? 1 : 0; }
