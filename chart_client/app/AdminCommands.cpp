/*
 * Maps three menu command ids to modal dialogs, each living on the stack until DoModal returns.
 * The clinic and link dialogs work on the application's current document through a request source,
 * while the postal update takes the settings, the postal-code object and a folder below the
 * application data folder.
 */
#include "AdminCommands.h"

#include <QApplication>

#include "ClinicInfoDlg.h"
#include "DovraApp.h"
#include "DovraIds.h"
#include "RendoSettingsDialog.h"
#include "YubinNoUpdateDialog.h"

using namespace dovra;

CAdminCommands::CAdminCommands(CDovraApp& app, QWidget* owner) : m_app(app), m_owner(owner) {}

CAdminCommands::~CAdminCommands() = default;

bool CAdminCommands::Handles(unsigned id) {
  return id == ID_CLINIC_INFO || id == ID_RENDO_SETTING || id == ID_YUBIN_UPDATE;
}

// True means that the id belongs here, not that a dialog opened: without a document the first two
// commands return quietly. A new command needs its id in Handles too.
bool CAdminCommands::Run(unsigned id) {
  switch (id) {
    case ID_CLINIC_INFO: OnClinicInfo(); return true;
    case ID_RENDO_SETTING: OnRendoSetting(); return true;
    case ID_YUBIN_UPDATE: OnYubinUpdate(); return true;
    default: return false;
  }
}

void CAdminCommands::OnClinicInfo() {
  CDovraDoc* doc = m_app.Document();
  if (!doc) return;
  CClinicInfoRequestSource source(doc->ClinicInfo());
  CClinicInfoDlg dlg(source, m_owner);
  dlg.DoModal();
}

void CAdminCommands::OnRendoSetting() {
  CDovraDoc* doc = m_app.Document();
  if (!doc) return;
  CRendoRequestSource source(doc->Rendo(), doc->Template());
  CRendoSettingsDialog dlg(source, doc->m_rendoKey, m_owner);
  dlg.DoModal();
}

void CAdminCommands::OnYubinUpdate() {
  QApplication::beep();
  CYubinNoUpdateDialog dlg(m_app.Ini(), m_app.Yubin(), m_app.AppDataFolder() + "/" + CYubinNoUpdateModel::kTempFolderName,
                           m_owner);
  dlg.DoModal();
}
