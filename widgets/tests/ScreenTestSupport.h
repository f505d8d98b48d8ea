// Shared by the screen tests: the application object, a process that passes
// for a running screen reader, the recorded speech, and a program context
// with settings, zoom table, speech and an answering message-box service.
#pragma once

#include "AppContext.h"
#include "MessageBoxService.h"
#include "VoiceReader.h"
#include "ZvInifileBase.h"
#include "ZvSettingInfoBase.h"

#include "ReaderProcess.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <memory>
#include <string>
#include <vector>

namespace screentest {

// True when the test program runs with a widget application.
bool HaveWidgets();

using testsupport::ReaderScope;
using testsupport::ReaderProcess;

struct Answered {
  MessageBoxRequest request;
};

class ScreenContext : public IAppContext {
 public:
  CVoiceReader* VoiceReader() override { return voice; }
  CZvInifileBase* Settings() override { return settings; }
  CZvSettingInfoBase* ZoomSettings() override { return zoom; }
  CVoiceReader* voice = nullptr;
  CZvInifileBase* settings = nullptr;
  CZvSettingInfoBase* zoom = nullptr;
};

// A program context for one test: a settings file of its own, the zoom table
// (size 9, zoom on), speech through the given reader, and every message box
// answered with `answer` and recorded.
class ScreenFixture : public ::testing::Test {
 protected:
  explicit ScreenFixture(const char* reader = "PCTalker.exe") : m_readerName(reader ? reader : "") {}
  void SetUp() override;
  void TearDown() override;

  // What the speech library was asked to say since the last call, without
  // the stops.
  std::vector<std::string> Spoken();
  // All lines, stops ("[STOP]") included.
  std::vector<std::string> SpokenLines();

  // Sends a key to the focused widget as the keyboard would.
  static void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString());
  static void KeyDown(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false,
                      const QString& text = QString());
  static void KeyUp(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false);
  // Runs the queued calls.
  static void Pump();
  // Shows and activates a window; false when it could not be activated.
  static bool ShowActive(QWidget& window);

  ReaderScope m_scope;
  std::string m_readerName;
  std::string m_dir;
  std::string m_log;
  std::unique_ptr<ReaderProcess> m_reader;
  CVoiceReader m_voice;
  CZvInifileBase m_settings;
  CZvSettingInfoBase m_zoom;
  ScreenContext m_context;
  std::vector<MessageBoxRequest> m_boxes;
  int m_answer = IDOK;
};

}  // namespace screentest
