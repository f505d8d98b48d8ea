/*
 * Passes each printing query on to the matching request object of the document and keeps a pointer
 * to the one that failed last, so the error text is later asked from the right object.
 */
#include "DocPrintSource.h"

#include "DovraDoc.h"

// A success leaves m_failed as it is, so LastErrorText belongs right after a non-zero result;
// later it may still tell of an older failure.
int CDocPrintSource::Remember(CRequestBase& request, int result) {
  if (result != 0) m_failed = &request;
  return result;
}

int CDocPrintSource::GetFormat(int kind, PrintFormatSet& set) {
  return Remember(m_doc.PrintFormat(), m_doc.PrintFormat().GetFormat(kind, set));
}

int CDocPrintSource::GetTemplateValues(int templateId, DataItemMap& values) {
  return Remember(m_doc.PrintTemplate(), m_doc.PrintTemplate().GetData(templateId, values));
}

int CDocPrintSource::UpdateTemplate(int templateId, const DataItemMap& values) {
  return Remember(m_doc.PrintTemplate(), m_doc.PrintTemplate().Update(templateId, values));
}

int CDocPrintSource::GetPerson(int personId, CPerson& person) {
  return Remember(m_doc.Person(), m_doc.Person().GetById(personId, person));
}

int CDocPrintSource::GetClinicInfo(DataItemMap& clinic) {
  return Remember(m_doc.ClinicInfo(), m_doc.ClinicInfo().Get(clinic));
}

// The text stays empty as long as no call has failed.
std::string CDocPrintSource::LastErrorText() {
  std::string text;
  if (m_failed) m_failed->GetErrorText(text, CRequestBase::kLastResult);
  return text;
}
