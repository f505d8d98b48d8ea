#include "LirkaDialog.h"

#include "AppContext.h"
#include "ControlSpeech.h"
#include "MessageBoxService.h"
#include "ScreenSupport.h"
#include "WindowHelpers.h"
#include "ZvSettingInfoBase.h"

#include <QAction>
#include <QMenuBar>
#include <QVBoxLayout>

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
    : CZvVDialogBase(templateId, parent) {
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (withMenu) {
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);
  }
  m_client = new QWidget(this);
  layout->addWidget(m_client);
}

CLirkaDialog::~CLirkaDialog() = default;

QMenu* CLirkaDialog::AddMenu(const std::string& text) {
  return m_menuBar ? m_menuBar->addMenu(QString::fromStdString(text)) : nullptr;
}

QAction* CLirkaDialog::AddCommand(QMenu* menu, unsigned id, const std::string& text, std::function<void()> handler) {
  QAction* action = menu->addAction(QString::fromStdString(text));
  action->setData(id);
  action->setObjectName(QString::number(id));
  connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
  m_actions[id] = action;
  AddHandler(id, std::move(handler));
  return action;
}

void CLirkaDialog::AddHelpMenu(unsigned aboutId) {
  QMenu* help = AddMenu("ヘルプ(&H)");
  auto toMain = [this](unsigned id) {
    return [this, id] {
      CLirkaDialog* main = LirkaMainWindow();
      if (main && main != this) main->RunCommand(id);
    };
  };
  AddCommand(help, kIdHelp, "ヘルプの表示(&V)...", toMain(kIdHelp));
  AddCommand(help, aboutId, "バージョン情報(&A)...", toMain(kIdAbout));
}

QAction* CLirkaDialog::Action(unsigned id) const {
  const auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

bool CLirkaDialog::RunCommand(unsigned id) {
  const auto it = m_handlers.find(id);
  if (it == m_handlers.end() || !it->second) return false;
  const auto handler = it->second;  // the handler may close this window
  handler();
  return true;
}

QWidget* CLirkaDialog::AddClientControl(QWidget* control, int id, int x, int y, int cx, int cy) {
  AddControl(control, id, x, y, cx, cy);
  control->setParent(m_client);
  control->show();
  return control;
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
  if (!m_menuBar) return;
  int key = Qt::Key_F1;
  for (QAction* top : m_menuBar->actions()) {
    if (!top->menu() || key > Qt::Key_F12) continue;
    const std::string text = top->text().toStdString();
    const int letter = MnemonicKey(text);
    m_fkeyMenu.AddItem(static_cast<unsigned>(key++), MenuName(text), [this, letter] { SendAltKey(this, letter); });
  }
}

void CLirkaDialog::LayoutAtFixedScale() {
  InitLayout();
  CZvSettingInfoBase* zoom = ZoomSettings();
  const int was = zoom ? zoom->m_bZoomEnabled : 0;
  if (zoom) zoom->m_bZoomEnabled = 1;
  m_layout.SetScale(AppContext().DialogScale());
  if (zoom) zoom->m_bZoomEnabled = was;
}

bool CLirkaDialog::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  LayoutAtFixedScale();
  // The template gives the client area; the menu bar comes on top of it.
  if (m_menuBar) resize(width(), height() + m_menuBar->sizeHint().height());
  return true;
}

void CLirkaDialog::CloseForGood() {
  done(IDCANCEL);
  if (auto onClosed = std::exchange(m_onClosed, nullptr)) onClosed();
  deleteLater();
}
