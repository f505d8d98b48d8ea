// The main window's side of the program link.
#include <QApplication>

#include "DovraApp.h"
#include "DovraIds.h"
#include "LeftView.h"
#include "MainFrame.h"
#include "ScreenSupport.h"
#include "ServerLinker.h"
#include "Trace.h"
#include "WindowHelpers.h"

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
      CLeftView* tree = GetTreePane();
      {
        // The windows and panes the focus passes on its way to the tree are
        // not said; the count of patients found is.
        const CZvQuietFocus quiet;
        doc->UpdateAllViews(nullptr, dovra::ID_LINK_SELECT_PERSON, command.params[1]);
        ForceForegroundWindow(QApplication::activeWindow(), tree ? tree->window() : this);
        activateWindow();
        // The activation arrives as events: the focus settles first.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      }
      // Then where the focus is, once.
      if (tree && tree->hasFocus()) tree->SpeakSelection();
    }
  }
  m_app.Linker().SetReady(true);
}
