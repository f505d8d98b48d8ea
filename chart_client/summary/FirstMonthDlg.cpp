/*
 * Supplies the texts for the shared month dialog and passes an accepted month to the settings if
 * they are a CDovraIniFile.
 */
#include "FirstMonthDlg.h"

#include "AppContext.h"
#include "DovraIniFile.h"

CFirstMonthDlg::CFirstMonthDlg(QWidget* parent)
    : CMonthDlgBase(kTemplateId, "年度の開始月を入力してください", "開始月(&1)", parent) {}

void CFirstMonthDlg::KeepMonth(unsigned month) {
  if (auto* ini = dynamic_cast<CDovraIniFile*>(AppContext().Settings())) ini->SetFirstMonth(static_cast<int>(month));
}
