#include "OrloHelpApp.h"

#include "WindowHelpers.h"
#include "IndexTreeView.h"
#include "LockHolder.h"
#include "MainFrame.h"
#include "ManualFile.h"
#include "TextHelpers.h"
#include "Trace.h"

#include <QApplication>
#include <QThread>

#include <chrono>
#include <thread>

namespace {
constexpr const char* kFullWidthSpace = "　";
constexpr int kFocusTalk = 5;
constexpr int kFocusTalkPauseMs = 2000;
constexpr int kTakeOverPauseMs = 50;

// The program file's name without the ".exe" the names carry.
std::string ProgramFileName(const std::string& exeName) {
  return exeName.size() > 4 && exeName.ends_with(".exe") ? exeName.substr(0, exeName.size() - 4) : exeName;
}
}  // namespace

COrloHelpApp::COrloHelpApp() { SetAppContext(this); }

COrloHelpApp::~COrloHelpApp() {
  // The panes stop speech as they go, through this context.
  m_frame.reset();
  SetAppContext(nullptr);
}

std::string COrloHelpApp::ReadTitle(const std::string& path) {
  if (path.empty()) return std::string();
  std::vector<std::string> lines;
  ReadManualLines(path, lines);
  for (const std::string& line : lines) {
    std::string title = TrimBlanks(line);
    if (title.empty()) continue;
    const std::size_t space = title.find(kFullWidthSpace);
    if (space != std::string::npos && space != 0) title.resize(space);
    return title;
  }
  return std::string();
}

bool COrloHelpApp::EndOtherViewer() {
  // Only the viewer of this manual is ended, not every open manual.
  if (!EndLockHolder(m_single.LockFilePath(), ProgramFileName(kExeName))) return false;
  WriteTrace("[COrloHelpApp::EndOtherViewer] the viewer of this manual was ended");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTakeOverMs);
  while (m_single.Check(kSingleName, kExeName, m_strTitle) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(kTakeOverPauseMs));
  return true;
}

bool COrloHelpApp::InitInstance(int argc, char** argv) {
  m_voice.Init();
  m_voice.SetRead(0);
  const std::string path = argc > 1 && argv[1] ? argv[1] : "";
  m_strTitle = ReadTitle(path);
  m_strAppName = m_strTitle + kTitleSuffix;

  if (m_single.Check(kSingleName, kExeName, m_strTitle)) {
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) {
      if (EndOtherViewer()) QApplication::beep();
    } else if (m_single.ActivatePrevious()) {
      // The reader's own reading was switched off above; it must not stay off.
      m_voice.SetRead(1);
      return false;
    }
  }

  m_frame = std::make_unique<CMainFrame>(m_document);
  m_frame->OnInitialUpdate();
  if (path.empty()) {
    // The message must be heard: the reader's own reading comes back for it.
    m_voice.SetRead(1);
    m_document.OnNewDocument();
  } else {
    m_document.OnOpenDocument(path);
  }

  m_frame->setWindowTitle(QString::fromStdString(m_strAppName));
  ShowMaximized(m_frame.get());
  m_frame->activateWindow();
  m_frame->Tree().setFocus();
  CMainFrame* frame = m_frame.get();
  m_single.Mark([frame] {
    if (frame->isMinimized()) frame->showMaximized();
    frame->raise();
    frame->activateWindow();
  });
  m_voice.SetRead(1);
  m_voice.ReadText(kStartMessage, 1, 1);
  if (m_voice.GetReaderID() == kFocusTalk) QThread::msleep(kFocusTalkPauseMs);
  return true;
}
