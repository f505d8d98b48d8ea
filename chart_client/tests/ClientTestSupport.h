// What the chart client's tests share: the widget application, a program
// context with the client's texts, a trace log and message boxes that the
// test answers and records, and a document host with its own selection.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTcpServer>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "AppContext.h"
#include "DovraDoc.h"
#include "DovraErrorText.h"
#include "LogFile.h"
#include "MessageBoxService.h"
#include "ScreenLook.h"
#include "TestSupport.h"
#include "ZvSettingInfoBase.h"
#include "ZvVDialogBase.h"
#include "tests/LookCheck.h"

namespace clienttest {

// A port nobody listens on.
inline int ClosedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::Any, 0);
  const int port = probe.serverPort();
  probe.close();
  return port;
}

class TestContext : public IAppContext {
 public:
  CLogFile* TraceLog() override { return log.IsOpen() ? &log : nullptr; }
  std::string GetErrorText(int code) override { return DovraErrorText(code); }
  std::string ProductName() override { return "ソラベル Ver4"; }
  CZvSettingInfoBase* ZoomSettings() override { return zoom; }
  CLogFile log;
  // No zoom unless a test sets it.
  CZvSettingInfoBase* zoom = nullptr;
};

// The look faults of a window in the program's look, at the program's zoom
// and at the largest size of the zoom table (looktest::FaultsAtEveryZoom);
// the window is hidden again.
inline std::vector<std::string> LookAtEveryZoom(TestContext& context, QWidget& window, const std::string& name,
                                                const std::function<void()>& zoomIn) {
  InstallScreenLook();
  CZvSettingInfoBase table;
  table.Initialize();
  CZvSettingInfoBase* const before = context.zoom;
  context.zoom = &table;
  std::vector<std::string> faults = looktest::FaultsAtEveryZoom(window, name, zoomIn);
  window.hide();
  context.zoom = before;
  return faults;
}

inline std::vector<std::string> LookAtEveryZoom(TestContext& context, CZvVDialogBase& dialog, const std::string& name) {
  return LookAtEveryZoom(context, dialog, name, [&dialog] { dialog.ZoomIn(); });
}

// A program context for one test: boxes are recorded and answered from
// `answers` (IDOK when it runs out), modal dialogs are cancelled, and the
// trace goes to a file of the test's own.
class ContextFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = testsupport::makeTempDir("client");
    m_context.log.Open(m_dir + "/trace.txt");
    SetAppContext(&m_context);
    m_context.MessageBoxes().SetHandler([this](const MessageBoxRequest& request) {
      boxes.push_back(request.text);
      if (onBox) onBox(request);
      if (answers.empty()) return IDOK;
      const int answer = answers.front();
      answers.pop_front();
      return answer;
    });
    m_context.MessageBoxes().SetModalHandler([](QDialog&) { return IDCANCEL; });
  }
  void TearDown() override { SetAppContext(nullptr); }
  std::string Trace() const { return testsupport::readFile(m_dir + "/trace.txt"); }
  // How many times the trace holds the text.
  int TraceCount(const std::string& text) const {
    const std::string trace = Trace();
    int n = 0;
    for (auto at = trace.find(text); at != std::string::npos; at = trace.find(text, at + 1)) ++n;
    return n;
  }

  std::string m_dir;
  TestContext m_context;
  std::vector<std::string> boxes;
  std::deque<int> answers;
  std::function<void(const MessageBoxRequest&)> onBox;
};

class TestDocHost : public IDovraDocHost {
 public:
  TreeNodeInfo& CurrentSelection() override { return selection; }
  TreeNodeInfo& ShownNode() override { return shown; }
  DataPaneView DataPaneKind() override { return pane; }
  void SetBusy(bool on) override {
    busy = on;
    if (on) ++busyCount;
  }
  bool SendMail(const MailMessage& message) override {
    mails.push_back(message);
    return true;
  }
  TreeNodeInfo selection;
  TreeNodeInfo shown;
  DataPaneView pane = DataPaneView::kNull;
  bool busy = false;
  int busyCount = 0;
  std::vector<MailMessage> mails;
};

// A view that records the hints the document sends.
struct HintRecorder : CZvView {
  struct Hint {
    int code;
    HintPayload payload;
  };
  void OnUpdate(CZvView*, int hint, const HintPayload& payload) override { hints.push_back({hint, payload}); }
  std::vector<Hint> hints;
};

}  // namespace clienttest
