// The printing screens' view of the chart server: the request objects of
// the chart client's document.
#pragma once

#include "PrintSource.h"

class CDovraDoc;
class CRequestBase;

class CDocPrintSource : public IPrintSource {
 public:
  explicit CDocPrintSource(CDovraDoc& doc) : m_doc(doc) {}

  int GetFormat(int kind, PrintFormatSet& set) override;
  int GetTemplateValues(int templateId, DataItemMap& values) override;
  int UpdateTemplate(int templateId, const DataItemMap& values) override;
  int GetPerson(int personId, CPerson& person) override;
  int GetClinicInfo(DataItemMap& clinic) override;
  std::string LastErrorText() override;

 private:
  int Remember(CRequestBase& request, int result);

  CDovraDoc& m_doc;
  CRequestBase* m_failed = nullptr;
};
