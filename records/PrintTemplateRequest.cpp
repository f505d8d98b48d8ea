/*
 * Builds PRNTMPL commands from a kind, an ID or a name and hands them to one of two shared
 * senders, or to the socket directly where a single row travels. SendList unpacks a list of
 * records, while SendText keeps only the result code. Lists and rows are emptied before sending,
 * so after a failure the caller holds no old data.
 */
#include "PrintTemplateRequest.h"

std::string GetPrintKindName(int kind) {
  switch (kind) {
    case 4: return "はがき表面雛型";
    case 5: return "はがき表面雛型（横書き）";
    case 6: return "はがき表面雛型（縦書き）";
    case 7: return "はがき裏面雛型";
    case 8: return "診察券表面雛型";
    case 9: return "診察券裏面雛型";
    case 10: return "名刺表面雛型";
    case 11: return "名刺裏面雛型";
    case 12: return "領収書雛型";
    case 13: return "領収書明細項目雛型";
    default: return std::string();
  }
}

int CPrintTemplateRequest::SendList(const std::string& text, std::vector<DataItemMap>& list) {
  m_nResult = 0;
  list.clear();
  std::string answer;
  m_nResult = Socket().SendCommandWait(text, answer);
  // 36 bytes are the header and a zero count, so only a longer answer has elements. The body is
  // passed from 32 because the list reader takes the count itself.
  if (m_nResult == 0 && answer.size() > kImageOffset) Deserialize(AnswerFrom(answer, kBodyOffset), list);
  return m_nResult;
}

int CPrintTemplateRequest::SendText(const std::string& text) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandWait(text, answer);
  return m_nResult;
}

int CPrintTemplateRequest::GetList(int kind, std::vector<DataItemMap>& list) {
  return SendList("PRNTMPL.GETLIST " + std::to_string(kind), list);
}

int CPrintTemplateRequest::GetDefault(int kind, std::vector<DataItemMap>& list) {
  return SendList("PRNTMPL.GETDEF " + std::to_string(kind), list);
}

int CPrintTemplateRequest::Get(int id, std::vector<DataItemMap>& list) {
  return SendList("PRNTMPL.GET " + std::to_string(id), list);
}

int CPrintTemplateRequest::GetData(int id, DataItemMap& row) {
  m_nResult = 0;
  row.Clear();
  std::string answer;
  m_nResult = Socket().SendCommandWait("PRNTMPL.GETDATA " + std::to_string(id), answer);
  // A single row is read from 36, behind its 4-byte length, because this reader expects the bare
  // image.
  if (m_nResult == 0 && answer.size() > kImageOffset) ::Deserialize(AnswerFrom(answer, kImageOffset), row);
  return m_nResult;
}

int CPrintTemplateRequest::Add(int kind, const std::string& name, DataItemMap& row, int& id) {
  m_nResult = 0;
  id = 0;
  std::string answer;
  m_nResult = Socket().SendCommandDataWait("PRNTMPL.ADD " + std::to_string(kind) + " " + name,
                                           LengthAndImage(row), answer);
  // The ID fills bytes 32 to 35, so an answer of exactly 36 bytes is enough, unlike the tests
  // above that need data behind offset 36. The row changes only here, after it has been sent.
  if (m_nResult == 0 && answer.size() >= kImageOffset) {
    id = BytesToInt(answer, kBodyOffset);
    SetIdItem(row, id);
  }
  return m_nResult;
}

int CPrintTemplateRequest::Update(int id, const DataItemMap& row) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandDataWait("PRNTMPL.UPD " + std::to_string(id), LengthAndImage(row), answer);
  return m_nResult;
}

int CPrintTemplateRequest::Delete(int id) { return SendText("PRNTMPL.DEL " + std::to_string(id)); }

int CPrintTemplateRequest::Duplicate(int id, const std::string& name) {
  // Only the result code comes back, so a caller that needs the copy's ID has to fetch the list
  // again.
  return SendText("PRNTMPL.DUP " + std::to_string(id) + " " + name);
}

int CPrintTemplateRequest::Rename(int id, const std::string& name) {
  return SendText("PRNTMPL.REN " + std::to_string(id) + " " + name);
}
