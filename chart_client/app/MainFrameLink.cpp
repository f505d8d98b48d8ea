// The main window's side of the program link.
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <optional>

#include "DovraApp.h"
#include "DovraIds.h"
#include "LeftView.h"
#include "MainFrame.h"
#include "ScreenSupport.h"
#include "ServerLinker.h"
#include "Trace.h"
#include "WindowHelpers.h"

namespace {
// Focus speech stays quiet until the focus has come to the tree (the window
// activation arrives as events) or a moment has passed; then where the focus
// is is said once.
class CQuietUntilTree : public QObject {
 public:
  CQuietUntilTree(CLeftView* tree, QObject* owner) : QObject(owner), m_tree(tree) {
    m_quiet.emplace();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
      if (now && now == m_tree) End();
    });
  }
  // The moment to wait from now on.
  void Arm() { QTimer::singleShot(kLimitMs, this, [this] { End(); }); }

 private:
  static constexpr int kLimitMs = 500;
  void End() {
    if (!m_quiet) return;
    m_quiet.reset();
    if (m_tree && m_tree->hasFocus()) m_tree->SpeakSelection();
    deleteLater();
  }
  QPointer<CLeftView> m_tree;
  std::optional<CZvQuietFocus> m_quiet;
};
}  // namespace

void CMainFrame::OnRecvLinkMessage() {
  WriteTrace("[CMainFrame::OnRecvLinkMessage] リンク通知イベント受信\n");
  if (QApplication::activeWindow() != this) activateWindow();
  WriteTrace("[CMainFrame::OnRecvLinkMessage] ソラベルサーバー状態 = %d\n", static_cast<int>(m_app.Socket().GetStatus()));
  WriteTrace("[CMainFrame::OnRecvLinkMessage] 共有メモリデータ取得\n");
  char buffer[CLinkShm::kLinkSize] = {};
  const std::string text = m_app.Linker().ReadLink(buffer) ? CLinkShm::BlockText(buffer) : std::string();
  const LinkCommand command = ParseLinkText(text);
  if (command.params.size() >= 2 && command.params[0] == "PSEL") {
    for (std::size_t i = 0; i < command.params.size(); ++i)
      WriteTrace("[CMainFrame::OnRecvLinkMessage] param[%d] = <%s>\n", static_cast<int>(i), command.params[i].c_str());
    if (!command.selects) {
      WriteTrace("[CMainFrame::OnRecvLinkMessage] ▲ 受け付けない項目または値\n");
    } else if (CDovraDoc* doc = m_app.Document()) {
      // The windows and panes the focus passes on its way to the tree are
      // not said; the count of patients found is.
      auto* quiet = new CQuietUntilTree(GetTreePane(), this);  // deletes itself
      doc->UpdateAllViews(nullptr, dovra::ID_LINK_SELECT_PERSON, command.params[1]);
      QWidget* tree = GetTreePane();
      ForceForegroundWindow(QApplication::activeWindow(), tree ? tree->window() : this);
      activateWindow();
      quiet->Arm();
    }
  }
  m_app.Linker().SetReady(true);
}
