#include "PrintTemplateRequest.h"

int CPrintTemplateRequest::SendList(const std::string& text, std::vector<DataItemMap>& list) {
  m_nResult = 0;
  list.clear();
  std::string answer;
  m_nResult = Socket().SendCommandWait(text, answer);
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
  if (m_nResult == 0 && answer.size() > kImageOffset) ::Deserialize(AnswerFrom(answer, kImageOffset), row);
  return m_nResult;
}

int CPrintTemplateRequest::Add(int kind, const std::string& name, DataItemMap& row, int& id) {
  m_nResult = 0;
  id = 0;
  std::string answer;
  m_nResult = Socket().SendCommandDataWait("PRNTMPL.ADD " + std::to_string(kind) + " " + name,
                                           LengthAndImage(row), answer);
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
  return SendText("PRNTMPL.DUP " + std::to_string(id) + " " + name);
}

int CPrintTemplateRequest::Rename(int id, const std::string& name) {
  return SendText("PRNTMPL.REN " + std::to_string(id) + " " + name);
}
