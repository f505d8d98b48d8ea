// The chart views' host in the running program: the document's requests,
// the settings file's preset lists and the application's state.
#pragma once

#include "ChartViewHost.h"

class CDovraApp;
class CDovraDoc;
class CLeftView;

// Holds references and owns nothing, so the application and the document must both outlive it.
class CDovraChartHost : public IChartViewHost {
 public:
  CDovraChartHost(CDovraApp& app, CDovraDoc& doc) : m_app(app), m_doc(doc) {}

  int GetTemplate(int id, CTemplate& templ) override;
  int AddIniDovra(CIniDovraData& chart, int& id) override;
  int UpdateIniDovra(int id, const CIniDovraData& chart) override;
  int AddDovra(CDovraData& chart, int& id) override;
  int UpdateDovra(int id, const CDovraData& chart) override;
  std::string ErrorText(int code) override;
  // The fee argument selects the preset list and kind the entry within it; both methods have to
  // agree on the meaning.
  std::vector<std::string> ReadPresets(int fee, int kind) override;
  bool WritePresets(int fee, int kind, const std::vector<std::string>& values) override;
  std::string FirstVisitFeeItem() override;

  // These references point into the tree's model or, while there is no tree, into the application,
  // so a kept reference may go stale.
  CPerson& WorkPerson() override;
  CIniDovraData& WorkIniDovra() override;
  int GetPerson(int id, CPerson& person) override;
  int GetIniDovra(int id, CIniDovraData& chart) override;
  void SetBusy(bool busy) override;
  bool IsClosing() override;
  std::string FixedChargeText(QWidget* field, int patientId, int n) override;
  bool TreeLoadFailed() override;
  void OpenReceiptDialog(const ReceiptDialogRequest& request) override;

 private:
  // Null until the application has its main frame, and again after the frame is gone.
  CLeftView* Tree();

  CDovraApp& m_app;
  CDovraDoc& m_doc;
};
