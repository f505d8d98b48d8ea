/*
 * Sends the template commands over the shared socket and unpacks their answers. Each method keeps
 * the result code in m_nResult and returns it, with 0 for success, and fills its output only when
 * the code is 0 and the answer is long enough. The use check goes another way: it has a patient or
 * chart request count the records that name the template.
 */
#include "TemplateRequest.h"

#include <memory>

#include "DovraRequest.h"
#include "IniDovraRequest.h"
#include "PersonRequest.h"

int CTemplateRequest::Add(const CTemplate& templ, int& id) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandDataWait("TEMPL.ADD", ImageOf(templ), answer);
  // An answer too short to hold an ID leaves id as the caller set it, although the result is 0.
  if (m_nResult == 0 && answer.size() >= kImageOffset) id = BytesToInt(answer, kBodyOffset);
  return m_nResult;
}

int CTemplateRequest::Update(const CTemplate& templ, const ItemUpdateInfoMap& changes) {
  m_nResult = 0;
  const std::string changeBytes = SerializeUpdInfoMap(changes);
  // Two parts, each with its length in front: the template's image, then the item changes. The
  // lengths tell where one ends and the other begins.
  const std::string block =
      LengthAndImage(templ) + IntToBytes(static_cast<int>(changeBytes.size())) + changeBytes;
  std::string answer;
  m_nResult = Socket().SendCommandDataWait("TEMPL.UPD", block, answer);
  return m_nResult;
}

int CTemplateRequest::Delete(int id) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandWait("TEMPL.DEL " + std::to_string(id), answer);
  return m_nResult;
}

int CTemplateRequest::Get(int id, CTemplate& templ) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandWait("TEMPL.GET " + std::to_string(id), answer);
  if (m_nResult == 0 && answer.size() > kImageOffset) ::Deserialize(AnswerFrom(answer, kImageOffset), templ);
  return m_nResult;
}

int CTemplateRequest::GetAll(const std::vector<int>& kinds, std::vector<CTemplate>& list) {
  m_nResult = 0;
  list.clear();
  std::string answer;
  m_nResult = Socket().SendCommandWait("TEMPL.GETALL " + JoinNumbers(kinds), answer);
  // A list is read from kBodyOffset on, a single template in Get from kImageOffset on.
  if (m_nResult == 0 && answer.size() > kImageOffset) Deserialize(AnswerFrom(answer, kBodyOffset), list);
  return m_nResult;
}

int CTemplateRequest::GetAllByKind(int kind, std::vector<CTemplate>& list) {
  list.clear();
  return GetAll(std::vector<int>{kind}, list);
}

bool CTemplateRequest::IsUsed(int kind, int id) {
  int count = 0;
  // The result code is dropped here; a caller that must tell a failed count from no use needs
  // CountUses.
  CountUses(kind, id, count);
  return count > 0;
}

int CTemplateRequest::CountUses(int kind, int id, int& count) {
  count = 0;
  const std::string condition = "雛型ID=" + std::to_string(id);
  std::unique_ptr<CRequestBase> counter;
  switch (kind) {
    case CTemplate::kPerson:
      counter = std::make_unique<CPersonRequest>(Socket());
      break;
    case CTemplate::kIniDovra:
      // First-visit and return-visit charts share one request class and differ only in the table
      // it counts in.
      counter = std::make_unique<CDovraRequest>(Socket());
      counter->SetTable("初診カルテ");
      break;
    case CTemplate::kDovra:
      counter = std::make_unique<CDovraRequest>(Socket());
      counter->SetTable("カルテ");
      break;
    default:
      // An unknown kind sends nothing and reports success with a count of 0.
      return m_nResult = 0;
  }
  // The counter is an object of its own, so its code is copied to keep this request's m_nResult
  // current.
  m_nResult = counter->GetCount(condition, count);
  if (m_nResult != 0) count = 0;
  return m_nResult;
}
