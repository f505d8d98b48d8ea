/*
 * Maps menu command ids to modal template managers. The result of RunTemplateCommand tells whether
 * the id belongs here, not whether a manager opened: without a document it returns true and opens
 * nothing.
 */
#include "TemplateCommands.h"

#include "DovraApp.h"
#include "DovraIds.h"
#include "MainTemplManageDlg.h"
#include "PrintTemplManageDlg.h"
#include "Template.h"

using namespace dovra;

bool IsTemplateCommand(unsigned id) {
  return id == ID_TEMPLATE_PERSON || id == ID_TEMPLATE_INIDOVRA || id == ID_TEMPLATE_REDOVRA ||
         id == ID_PRINT_TEMPLATES;
}

bool RunTemplateCommand(CDovraApp& app, QWidget* owner, unsigned id) {
  if (!IsTemplateCommand(id)) return false;
  if (!app.Document()) return true;
  if (id == ID_PRINT_TEMPLATES) {
    CPrintTemplManageDlg dlg(app.Socket(), owner);
    dlg.DoModal();
    return true;
  }
  // The last branch names no id, so one added to IsTemplateCommand would open the kDovra manager
  // unless it gets a branch here.
  const int kind = id == ID_TEMPLATE_PERSON     ? CTemplate::kPerson
                   : id == ID_TEMPLATE_INIDOVRA ? CTemplate::kIniDovra
                                                : CTemplate::kDovra;
  CMainTemplManageDlg dlg(app.Socket(), kind, owner);
  dlg.DoModal();
  return true;
}
