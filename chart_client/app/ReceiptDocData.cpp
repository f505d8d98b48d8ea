/*
 * Answers the receipt dialog's data requests by passing them to the document's request objects,
 * and gathers the records the dialog opens with. A ReceiptOpening is filled either from a chart
 * already in hand plus the application's work records, or from a tree node by fetching.
 * RunPrintReceiptDialog then runs the dialog on it. Request codes are 0 for success, and any other
 * value can be turned into text by ErrorText.
 */
#include "ReceiptDocData.h"

#include "ClinicInfoDlg.h"
#include "CurrentPrinter.h"
#include "DovraApp.h"
#include "DovraDoc.h"
#include "DovraIds.h"
#include "MessageBoxService.h"
#include "PrintReceiptDlg.h"

int CReceiptDocData::GetPerson(int id, CPerson& patient) { return m_doc.Person().GetById(id, patient); }

int CReceiptDocData::GetTemplates(int kind, std::vector<CTemplate>& list) {
  return m_doc.Template().GetAllByKind(kind, list);
}

int CReceiptDocData::GetTemplate(int id, CTemplate& templ) { return m_doc.Template().Get(id, templ); }

int CReceiptDocData::GetVisits(int personId, const std::string& first, const std::string& last,
                               std::vector<CDovraData>& list) {
  return m_doc.Dovra().GetByDate(personId, first, last, list, "診療日 ASC");
}

int CReceiptDocData::GetIniDovra(int id, CIniDovraData& record) { return m_doc.IniDovra().GetById(id, record); }

int CReceiptDocData::GetPrintFormat(int kind, DataItemMapMap& format) {
  return m_doc.PrintFormat().GetFormatDef(kind, format);
}

int CReceiptDocData::GetClinicInfo(DataItemMap& clinic) { return m_doc.ClinicInfo().Get(clinic); }

std::string CReceiptDocData::ErrorText(int code) {
  std::string text;
  return m_doc.Person().GetErrorText(text, code);
}

int RunPrintReceiptDialog(CDovraApp& app, const ReceiptOpening& opening, QWidget* parent) {
  CDovraDoc* doc = app.Document();
  if (!doc) return IDCANCEL;
  CReceiptDocData data(*doc);
  CurrentPrinter printer{app.m_strPrinter, app.m_nPaperSize};
  CPrintReceiptDlg dialog(data, opening, printer, parent);
  // Captures the dialog by reference, which holds because the callback is set on that same dialog
  // and both end with this function. The overruns are passed by address and are needed only while
  // the inner dialog runs.
  dialog.editClinicInfo = [doc, &dialog](const PrintItemList& overruns) {
    CClinicInfoRequestSource source(doc->ClinicInfo());
    CClinicInfoDlg clinic(source, &dialog, &overruns);
    clinic.DoModal();
  };
  const int result = dialog.DoModal();
  // Written back whatever DoModal returned, so a printer left in the local copy is kept after a
  // cancel too.
  app.m_strPrinter = printer.name;
  app.m_nPaperSize = printer.paperSize;
  return result;
}

ReceiptOpening ReceiptOpeningFromIniDovra(const CDovraApp& app, const CIniDovraData& chart) {
  ReceiptOpening opening;
  opening.returnVisit = 0;
  opening.iniDovra = chart;
  opening.patient = app.m_person;
  return opening;
}

// Takes the first-visit chart and the patient from the application's work records, so these must
// already belong to the given chart.
ReceiptOpening ReceiptOpeningFromReDovra(const CDovraApp& app, const CDovraData& chart) {
  ReceiptOpening opening;
  opening.returnVisit = 1;
  opening.iniDovra = app.m_iniDovra;
  opening.dovra = chart;
  opening.patient = app.m_person;
  return opening;
}

// The first failing request stops the rest. A return-visit node takes three fetches (first-visit
// chart, own chart, patient), a first-visit node two. On failure the opening may be partly filled
// and must not be used.
bool ReceiptOpeningFromNode(CDovraApp& app, const TreeNodeInfo& node, ReceiptOpening& opening, std::string& message) {
  CDovraDoc* doc = app.Document();
  if (!doc || (node.kind != dovra::kKindIniDovra && node.kind != dovra::kKindReDovra)) return false;
  CReceiptDocData data(*doc);
  opening = ReceiptOpening();
  opening.returnVisit = node.kind == dovra::kKindReDovra ? 1 : 0;
  int code = data.GetIniDovra(node.iniDovraId, opening.iniDovra);
  if (code == 0 && opening.returnVisit) code = doc->Dovra().GetById(node.recordId, opening.dovra);
  if (code == 0) code = data.GetPerson(node.personId, opening.patient);
  if (code != 0) message = data.ErrorText(code);
  return code == 0;
}

void OpenPrintReceiptForSelection(CDovraApp& app, QWidget* parent) {
  ReceiptOpening opening;
  std::string message;
  if (!ReceiptOpeningFromNode(app, app.CurrentSelection(), opening, message)) {
    // An empty message means there was no document or the node is no chart, and the command then
    // ends silently.
    if (!message.empty()) app.Message(message);
    return;
  }
  RunPrintReceiptDialog(app, opening, parent);
}
