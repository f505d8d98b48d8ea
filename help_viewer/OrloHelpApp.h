// The help viewer program: one window per manual. It finds the manual's
// title, makes sure that no other window of the same manual runs, opens the
// manual and says that it has started.
#pragma once

#include "OrloHelpDoc.h"
#include "ScreenAppContext.h"
#include "VoiceReader.h"
#include "ZvInputScope.h"
#include "ZvSingleProccess.h"

#include <memory>
#include <string>

class CMainFrame;

class COrloHelpApp : public CScreenAppContext {
 public:
  static constexpr const char* kSingleName = "Orloヘルプ Ver4";
  static constexpr const char* kExeName = "OrloHelp4.exe";
  static constexpr const char* kTitleSuffix = "のヘルプ";
  static constexpr const char* kStartMessage = "OrloHELPを起動しました。";
  // How long a start with Ctrl held waits for the ended viewer to let go.
  static constexpr int kTakeOverMs = 3000;

  COrloHelpApp();
  ~COrloHelpApp() override;

  // The manual's title: its first line that is not blank, trimmed, cut
  // before its first full-width space unless the line starts with one; ""
  // when the file cannot be read or no path is given.
  static std::string ReadTitle(const std::string& path);

  // The start; false when this start ends here (another window of the same
  // manual was brought to the front).
  bool InitInstance(int argc, char** argv);

  const std::string& AppName() const { return m_strAppName; }
  CMainFrame* Frame() { return m_frame.get(); }
  COrloHelpDoc& Document() { return m_document; }
  CZvSingleProccess& SingleProcess() { return m_single; }

  // IAppContext
  std::string ProductName() override { return m_strAppName; }
  CVoiceReader* VoiceReader() override { return &m_voice; }
  CZvInputScope* InputScope() override { return &m_inputScope; }

 private:
  // Ctrl held at the start: ends the viewer of this manual and takes its
  // place; true when one was ended.
  bool EndOtherViewer();

  CVoiceReader m_voice;
  CZvInputScope m_inputScope;
  CZvSingleProccess m_single;
  COrloHelpDoc m_document;
  std::unique_ptr<CMainFrame> m_frame;
  std::string m_strTitle;
  std::string m_strAppName;
};
