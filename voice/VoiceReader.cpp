#include "VoiceReader.h"

#include "WindowText.h"

namespace {
// Waits without limit.
constexpr int kNoLimit = -1;
}  // namespace

CVoiceReader::~CVoiceReader() { Destroy(); }

int CVoiceReader::Init() {
  m_pReader = m_factory.CreateScReader();
  return m_pReader ? 1 : 0;
}

void CVoiceReader::Destroy() {
  m_factory.Destroy();
  m_pReader = nullptr;
}

void CVoiceReader::Speak(const std::string& text, int interrupt) {
  if (interrupt)
    m_pReader->Stop();
  else
    m_pReader->WaitEnd(kNoLimit);
  m_pReader->Read(text.c_str(), nullptr);
}

void CVoiceReader::ReadText(const std::string& text, int interrupt, int wait) {
  if (!m_pReader) return;
  Speak(text, interrupt);
  if (wait) m_pReader->WaitEnd(kNoLimit);
}

void CVoiceReader::ReadTextLimit(const std::string& text, int interrupt, unsigned int limit) {
  if (!m_pReader) return;
  Speak(text, interrupt);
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
  ReadText(text, interrupt, wait);
}

void CVoiceReader::ReadFocus(const std::string& text, int interrupt, int wait) {
  if (!ReaderReadsFocus()) ReadText(text, interrupt, wait);
}

int CVoiceReader::ReaderReadsFocus() { return m_pReader && m_pReader->ReadsFocus() ? 1 : 0; }

void CVoiceReader::StopRead() {
  if (m_pReader) m_pReader->Stop();
}

void CVoiceReader::WaitRead(int limit) {
  if (m_pReader) m_pReader->WaitEnd(limit);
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
