// The receipt dialog's server requests made through the document's request
// objects, and the ways the chart client opens the dialog: from a chart
// view with the records it shows, or from a selected chart by its IDs.
#pragma once

#include "PrintReceiptModel.h"
#include "TreeNodeInfo.h"

#include <string>

class CDovraApp;
class CDovraDoc;
class QWidget;

class CReceiptDocData : public IReceiptData {
 public:
  explicit CReceiptDocData(CDovraDoc& document) : m_doc(document) {}

  int GetPerson(int id, CPerson& patient) override;
  int GetTemplates(int kind, std::vector<CTemplate>& list) override;
  int GetTemplate(int id, CTemplate& templ) override;
  int GetVisits(int personId, const std::string& first, const std::string& last,
                std::vector<CDovraData>& list) override;
  int GetIniDovra(int id, CIniDovraData& record) override;
  int GetPrintFormat(int kind, DataItemMapMap& format) override;
  int GetClinicInfo(DataItemMap& clinic) override;
  std::string ErrorText(int code) override;

 private:
  CDovraDoc& m_doc;
};

// Runs the receipt print dialog modally over parent; the program's current
// printer follows what the dialog chose. IDOK after a print.
int RunPrintReceiptDialog(CDovraApp& app, const ReceiptOpening& opening, QWidget* parent);

// What a chart view hands the dialog (its message for opening it): the
// first-visit view its own chart, the return-visit view the work first-visit
// chart and its own; the patient is the work patient.
ReceiptOpening ReceiptOpeningFromIniDovra(const CDovraApp& app, const CIniDovraData& chart);
ReceiptOpening ReceiptOpeningFromReDovra(const CDovraApp& app, const CDovraData& chart);

// The same for a chart node of the patient tree, its records fetched by ID;
// false with the request's text when a record could not be fetched or the
// node is no chart.
bool ReceiptOpeningFromNode(CDovraApp& app, const TreeNodeInfo& node, ReceiptOpening& opening, std::string& message);

// The print command of issued documents: the dialog for the chart selected
// in the patient tree.
void OpenPrintReceiptForSelection(CDovraApp& app, QWidget* parent);
