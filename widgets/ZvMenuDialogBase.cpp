/*
 * Builds the window as an optional menu bar over a client widget and keeps two maps by command ID,
 * one of menu actions and one of handlers. A menu item carries just its ID to RunCommand, which
 * looks the handler up at that moment, so a later AddHandler for the same ID holds for the menu
 * too.
 */
#include "ZvMenuDialogBase.h"

#include <QAction>
#include <QMenuBar>
#include <QVBoxLayout>

CZvMenuDialogBase::CZvMenuDialogBase(unsigned templateId, QWidget* parent, bool withMenuBar)
    : CZvVDialogBase(templateId, parent) {
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (withMenuBar) {
    m_menuBar = new QMenuBar(this);
    m_menuBar->setNativeMenuBar(false);
    layout->setMenuBar(m_menuBar);
  }
  m_client = new QWidget(this);
  layout->addWidget(m_client);
}

CZvMenuDialogBase::~CZvMenuDialogBase() = default;

QMenu* CZvMenuDialogBase::AddMenu(const std::string& text) {
  if (!m_menuBar) return nullptr;
  QMenu* menu = m_menuBar->addMenu(QString::fromStdString(text));
  connect(menu, &QMenu::aboutToShow, this, [this] { OnKickIdle(); });
  return menu;
}

// Needs a real menu: the null that AddMenu gives without a bar must not come here.
QAction* CZvMenuDialogBase::AddCommand(QMenu* menu, unsigned id, const std::string& text,
                                       std::function<void()> handler) {
  QAction* action = menu->addAction(QString::fromStdString(text));
  action->setData(id);
  action->setObjectName(QString::number(id));
  connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
  m_actions[id] = action;
  AddHandler(id, std::move(handler));
  return action;
}

QAction* CZvMenuDialogBase::Action(unsigned id) const {
  const auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

bool CZvMenuDialogBase::RunCommand(unsigned id) {
  const auto it = m_handlers.find(id);
  if (it == m_handlers.end() || !it->second) return false;
  const auto handler = it->second;  // the handler may end the dialog
  handler();
  return true;
}

QWidget* CZvMenuDialogBase::AddClientControl(QWidget* control, int id, int x, int y, int cx, int cy) {
  AddControl(control, id, x, y, cx, cy);
  // Changing the parent hides a widget, hence the show() after it.
  control->setParent(m_client);
  control->show();
  return control;
}

bool CZvMenuDialogBase::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  LayoutClient();
  // setVisible runs this on the first showing only, so the height is added once: 300 pixels with a
  // 22-pixel bar become 322.
  if (m_menuBar) resize(width(), height() + m_menuBar->sizeHint().height());
  return true;
}
