/*
 * Builds the menus, buttons, function keys and layout for the windows derived from CLirkaDialog.
 * Help and about chosen in another window are run as commands of the window in g_mainWindow, so
 * the main window must have registered itself with SetLirkaMainWindow; until then the choice does
 * nothing.
 */
#include "LirkaDialog.h"

#include "AppContext.h"
#include "ControlSpeech.h"
#include "MessageBoxService.h"
#include "ScreenSupport.h"
#include "WindowHelpers.h"
#include "ZvSettingInfoBase.h"

#include <QMenuBar>
#include <QPointer>

#include <utility>

namespace {
QPointer<CLirkaDialog> g_mainWindow;

// "ヘルプ(&H)" is spoken as "ヘルプ".
std::string MenuName(const std::string& text) {
  const std::size_t paren = text.find('(');
  return paren == std::string::npos ? StripAccessKeys(text) : text.substr(0, paren);
}
}  // namespace

void SetLirkaMainWindow(CLirkaDialog* window) { g_mainWindow = window; }

CLirkaDialog* LirkaMainWindow() { return g_mainWindow.data(); }

CLirkaDialog::CLirkaDialog(unsigned templateId, QWidget* parent, bool withMenu)
    : CZvMenuDialogBase(templateId, parent, withMenu) {}

CLirkaDialog::~CLirkaDialog() = default;

void CLirkaDialog::AddHelpMenu(unsigned aboutId) {
  QMenu* help = AddMenu("ヘルプ(&H)");
  // The main window is looked up when the command runs, not when the menu is built. The check
  // against this keeps the main window from sending a command to itself without end.
  auto toMain = [this](unsigned id) {
    return [this, id] {
      CLirkaDialog* main = LirkaMainWindow();
      if (main && main != this) main->RunCommand(id);
    };
  };
  AddCommand(help, kIdHelp, "ヘルプの表示(&V)...", toMain(kIdHelp));
  AddCommand(help, aboutId, "バージョン情報(&A)...", toMain(kIdAbout));
}

void CLirkaDialog::AddOkCancel(QWidget* before, int okX, int cancelX, int y, int cx, int cy) {
  m_btnOK.setText("OK(&O)");
  m_btnCancel.setText("ｷｬﾝｾﾙ(&C)");
  AddClientControl(&m_btnOK, kIdOk, okX, y, cx, cy);
  AddClientControl(&m_btnCancel, kIdCancel, cancelX, y, cx, cy);
  setTabOrder(before, &m_btnOK);
  setTabOrder(&m_btnOK, &m_btnCancel);
}

void CLirkaDialog::AddMenuKeys() {
  if (!MenuBar()) return;
  int key = Qt::Key_F1;
  for (QAction* top : MenuBar()->actions()) {
    // Entries without a menu use up no key, and menus after the twelfth get none.
    if (!top->menu() || key > Qt::Key_F12) continue;
    const std::string text = top->text().toStdString();
    const int letter = MnemonicKey(text);
    m_fkeyMenu.AddItem(static_cast<unsigned>(key++), MenuName(text), [this, letter] { SendAltKey(this, letter); });
  }
}

void CLirkaDialog::LayoutClient() {
  InitLayout();
  CZvSettingInfoBase* zoom = ZoomSettings();
  const int was = zoom ? zoom->m_bZoomEnabled : 0;
  // CLirkaSettingInfo holds the zoom flag at 0, so it is raised only around SetScale and then put
  // back.
  if (zoom) zoom->m_bZoomEnabled = 1;
  m_layout.SetScale(AppContext().DialogScale());
  if (zoom) zoom->m_bZoomEnabled = was;
}

void CLirkaDialog::CloseForGood() {
  done(IDCANCEL);
  // The callback is emptied before it runs, so a second call cannot report the close twice.
  if (auto onClosed = std::exchange(m_onClosed, nullptr)) onClosed();
  deleteLater();
}
