/*
 * Forwards the chart views' calls to the document, the application and the tree pane, so the views
 * depend on an interface alone. Record requests go to the document and hand their result codes
 * back unchanged, and ErrorText turns such a code into words. The work records come from the
 * tree's model when there is a tree, otherwise from the application.
 */
#include "DovraChartHost.h"

#include "DovraApp.h"
#include "DovraDoc.h"
#include "LeftView.h"

int CDovraChartHost::GetTemplate(int id, CTemplate& templ) { return m_doc.Template().Get(id, templ); }
int CDovraChartHost::AddIniDovra(CIniDovraData& chart, int& id) { return m_doc.IniDovra().Add("", chart, id); }
int CDovraChartHost::UpdateIniDovra(int id, const CIniDovraData& chart) {
  return m_doc.IniDovra().Update(id, "", chart);
}
int CDovraChartHost::AddDovra(CDovraData& chart, int& id) { return m_doc.Dovra().Add("", chart, id); }
int CDovraChartHost::UpdateDovra(int id, const CDovraData& chart) { return m_doc.Dovra().Update(id, "", chart); }
std::string CDovraChartHost::ErrorText(int code) { return m_app.GetErrorText(code); }

// fee picks the list: 0 and 1 have their own, and any other value falls to the third. WritePresets
// must keep the same mapping, or values would be saved to one list and read from another.
std::vector<std::string> CDovraChartHost::ReadPresets(int fee, int kind) {
  std::vector<std::string> values;
  CDovraIniFile& ini = m_app.Ini();
  if (fee == 0) ini.GetChiryoudai(kind, values);
  else if (fee == 1) ini.GetOshinryou(kind, values);
  else ini.GetZappi(kind, values);
  return values;
}

// Passes the whole list to the settings object under the same fee and kind that ReadPresets uses.
bool CDovraChartHost::WritePresets(int fee, int kind, const std::vector<std::string>& values) {
  CDovraIniFile& ini = m_app.Ini();
  if (fee == 0) ini.SetChiryoudai(kind, values);
  else if (fee == 1) ini.SetOshinryou(kind, values);
  else ini.SetZappi(kind, values);
  return true;
}

// The value is part of the key that the connector stores in the document after a successful
// connection check, so it can change with a reconnect.
std::string CDovraChartHost::FirstVisitFeeItem() { return m_doc.m_rendoKey.sSyosinryoItem; }
// The tree keeps the work records of its selection.
CPerson& CDovraChartHost::WorkPerson() {
  // Returns a reference to one of two different records. Fetch it anew instead of keeping it,
  // because the answer changes once the tree exists.
  CLeftView* tree = Tree();
  return tree ? tree->Model().workPerson : m_app.m_person;
}
CIniDovraData& CDovraChartHost::WorkIniDovra() {
  CLeftView* tree = Tree();
  return tree ? tree->Model().workIniDovra : m_app.m_iniDovra;
}
// Looked up on each call because the main frame appears after the document and is destroyed before
// it. Null is a normal result that callers here check.
CLeftView* CDovraChartHost::Tree() { return m_app.MainFrame() ? m_app.MainFrame()->GetTreePane() : nullptr; }
int CDovraChartHost::GetPerson(int id, CPerson& person) { return m_doc.Person().GetById(id, person); }
int CDovraChartHost::GetIniDovra(int id, CIniDovraData& chart) { return m_doc.IniDovra().GetById(id, chart); }
void CDovraChartHost::SetBusy(bool busy) { m_app.SetBusy(busy); }
bool CDovraChartHost::IsClosing() { return m_app.m_bClosing; }
// Besides returning the text, this writes the charge into the field.
std::string CDovraChartHost::FixedChargeText(QWidget* field, int patientId, int n) {
  return m_app.GetFixedChargeText(field, patientId, n);
}
// Without a tree nothing has failed, so the answer is false.
bool CDovraChartHost::TreeLoadFailed() {
  CLeftView* tree = Tree();
  return tree && tree->LoadFailed() != 0;
}
void CDovraChartHost::OpenReceiptDialog(const ReceiptDialogRequest& request) { m_doc.OpenReceiptDialog(request); }
