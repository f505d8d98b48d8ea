// The chart client's one document. It keeps no patient data of its own: it
// owns one request object per kind of server request, through which every
// view and dialog reaches the chart server, and it is the hub through which
// the views tell each other what happened (document hints). It also carries
// the data, guide and administration commands that need no screen of their
// own.
#pragma once

#include <functional>
#include <string>

#include "ClinicInfoRequest.h"
#include "CommandRules.h"
#include "DovraRequest.h"
#include "FixedChargeRequest.h"
#include "GeneralRequest.h"
#include "IniDovraRequest.h"
#include "MailSender.h"
#include "PersonRequest.h"
#include "PrintFormatRequest.h"
#include "PrintTemplateRequest.h"
#include "RendoHelperRequest.h"
#include "RendoKey.h"
#include "SearchRequest.h"
#include "TemplateRequest.h"
#include "TreeNodeInfo.h"
#include "ZvDocument.h"

// What the document asks of the application.
class IDovraDocHost {
 public:
  virtual ~IDovraDocHost() = default;
  // The current selection in the patient tree, and the node the data pane shows.
  virtual TreeNodeInfo& CurrentSelection() = 0;
  virtual TreeNodeInfo& ShownNode() = 0;
  // Which view the data pane holds.
  virtual DataPaneView DataPaneKind() = 0;
  // The busy flag, with the wait cursor while it is set.
  virtual void SetBusy(bool busy) = 0;
  // Sends mail through the user's mail program; false when it was not started.
  virtual bool SendMail(const MailMessage& message) = 0;
};

// A view that shows a record the user can change: the document asks it
// whether anything is left unsaved before the program closes.
class IRecordView {
 public:
  virtual ~IRecordView() = default;
  // Takes the values of the view's controls into its record.
  virtual void CollectValues() = 0;
  virtual bool IsModified() const = 0;
};

class QWidget;

// What the receipt dialog opens with: the chart views ask for it (kind 0 a
// first-visit chart, 1 a return visit) with copies of their records.
struct ReceiptDialogRequest {
  QWidget* parent = nullptr;
  int kind = 0;
  CIniDovraData firstVisit;
  CDovraData returnVisit;
  CPerson person;
};

class CDovraDoc : public CZvDocument {
 public:
  CDovraDoc(CClientSocket& socket, IDovraDocHost& host);
  ~CDovraDoc() override;
  CDovraDoc(const CDovraDoc&) = delete;
  CDovraDoc& operator=(const CDovraDoc&) = delete;

  // Carries out a command of the document; false for a command that is not
  // the document's (or whose screen is not there).
  bool OnCommand(unsigned id);
  bool HasCommand(unsigned id) const;

  void OnDelete();
  void OnDeletePersonal();
  void OnDeleteInidovra();
  void OnDeleteRedovra();
  void OnSave();
  void OnSendMail();
  // The patient tree loads the patients that match (hint 1034 with the
  // conditions as its Serializable payload).
  void OnConditionSearch(CSearchConditions& conditions);

  // Lets every record view collect its values; true at the first modified one.
  bool IsAnyViewModified();
  // Asked before the program closes: false stops the close. A save that
  // leaves a view modified stops it too, so nothing typed is lost.
  bool SaveModified();

  CPersonRequest& Person() { return m_person; }
  CIniDovraRequest& IniDovra() { return m_iniDovra; }
  CDovraRequest& Dovra() { return m_dovra; }
  CTemplateRequest& Template() { return m_template; }
  CPrintFormatRequest& PrintFormat() { return m_printFormat; }
  CSearchRequest& Search() { return m_search; }
  CClinicInfoRequest& ClinicInfo() { return m_clinic; }
  CFixedChargeRequest& FixedCharge() { return m_fixedCharge; }
  CPrintTemplateRequest& PrintTemplate() { return m_printTemplate; }
  CRendoHelperRequest& Rendo() { return m_rendo; }
  CGeneralRequest& General() { return m_general; }

  // Opens the receipt dialog through onOpenReceipt; false (nothing opened)
  // while no receipt dialog is there.
  bool OpenReceiptDialog(const ReceiptDialogRequest& request);
  std::function<void(const ReceiptDialogRequest&)> onOpenReceipt;

  // The cash-book link settings, fetched at every connection.
  RendoKey m_rendoKey;

 private:
  int Message(const std::string& text, unsigned type);
  // Runs a delete after the user confirmed it; the hint goes out on success.
  void RunDelete(const std::string& question, const std::function<int()>& request, const char* failureTrace,
                 const std::function<std::string(const std::string&)>& failureText, int hint);

  IDovraDocHost& m_host;
  CPersonRequest m_person;
  CIniDovraRequest m_iniDovra;
  CDovraRequest m_dovra;
  CTemplateRequest m_template;
  CPrintFormatRequest m_printFormat;
  CSearchRequest m_search;
  CClinicInfoRequest m_clinic;
  CFixedChargeRequest m_fixedCharge;
  CPrintTemplateRequest m_printTemplate;
  CRendoHelperRequest m_rendo;
  CGeneralRequest m_general;
};
