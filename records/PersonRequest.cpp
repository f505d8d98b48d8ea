/*
 * Carries patient records and ID lists between the caller and the server, one command per call.
 * List fetches share SendList and ID fetches share SendIds; both empty the caller's list before
 * sending, so a failed exchange leaves nothing stale in it. The command words are joined with
 * single blanks, so a blank inside a column or a search text looks like a separator. The
 * exchange's result is kept in m_nResult and returned.
 */
#include "PersonRequest.h"

CPersonRequest::CPersonRequest(CClientSocket& socket) : CRequestBase(socket) { m_strTable = "個人情報"; }

int CPersonRequest::Add(CPerson& patient, int& id) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandDataWait("PERSON.ADD", LengthAndImage(patient), answer);
  // Unlike a first-visit chart, a refused patient takes no ID from the answer: id and the record
  // stay as they were.
  if (m_nResult != 0) {
    ShowMessage(Socket().GetErrorText());
    return m_nResult;
  }
  if (answer.size() >= kImageOffset) {
    id = BytesToInt(answer, kBodyOffset);
    SetIdItem(patient, id);
  }
  return m_nResult;
}

int CPersonRequest::Update(const CPerson& patient) {
  m_nResult = 0;
  std::string answer;
  // The command line carries no ID of its own, so the image is what tells the server which patient
  // is meant.
  m_nResult = Socket().SendCommandDataWait("PERSON.UPD", LengthAndImage(patient), answer);
  return m_nResult;
}

int CPersonRequest::Delete(int id) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandWait("PERSON.DEL " + std::to_string(id), answer);
  return m_nResult;
}

int CPersonRequest::GetById(int id, CPerson& patient) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandWait("PERSON.GETBYID " + std::to_string(id), answer);
  if (m_nResult == 0 && answer.size() > kImageOffset) {
    ::Deserialize(AnswerFrom(answer, kImageOffset), patient);
    // The template values point back to their owner.
    const DataItem* own = patient.Find("ID");
    DataItem* parent = patient.templateItems.Find("親ID");
    // The loaded template items may lack "親ID"; one is then made and looked up again, so that
    // parent points at the map's own item.
    if (!parent) {
      patient.templateItems.items["親ID"] = DataItem("親ID", kKindLong);
      parent = patient.templateItems.Find("親ID");
    }
    // A patient without an "ID" item gives 0.
    parent->SetValue(kKindLong, own ? own->GetInt() : 0);
  }
  return m_nResult;
}

int CPersonRequest::SendList(const std::string& text, std::vector<CPerson>& patients, std::size_t minLength) {
  m_nResult = 0;
  patients.clear();
  std::string answer;
  m_nResult = Socket().SendCommandWait(text, answer);
  // Callers set minLength: with kImageOffset + 1 an answer ending at kImageOffset leaves the list
  // empty, while GetPersonList asks for just one byte past kBodyOffset.
  if (m_nResult == 0 && answer.size() >= minLength) Deserialize(AnswerFrom(answer, kBodyOffset), patients);
  return m_nResult;
}

int CPersonRequest::SendIds(const std::string& text, std::vector<int>& ids) {
  m_nResult = 0;
  ids.clear();
  std::string answer;
  m_nResult = Socket().SendCommandWait(text, answer);
  if (m_nResult == 0 && answer.size() > kImageOffset) DeserializeIdList(AnswerFrom(answer, kBodyOffset), ids);
  return m_nResult;
}

int CPersonRequest::GetAll(const std::string& order, std::vector<CPerson>& patients) {
  return SendList("PERSON.GETALL " + order, patients, kImageOffset + 1);
}

int CPersonRequest::GetIdList(const std::string& order, std::vector<int>& ids) {
  return SendIds("PERSON.GETIDLIST " + order, ids);
}

int CPersonRequest::GetIdList2(const std::string& column, const std::string& text, const std::string& order,
                               std::vector<int>& ids) {
  return SendIds("PERSON.GETIDLIST2 " + column + " " + text + " " + order, ids);
}

int CPersonRequest::GetList(const std::string& column, const std::string& text, const std::string& order,
                            std::vector<CPerson>& patients) {
  return SendList("PERSON.GETLIST " + column + " " + text + " " + order, patients, kImageOffset + 1);
}

int CPersonRequest::GetPersonList(const std::string& text, std::vector<CPerson>& patients) {
  const int result = SendList("PERSON.GETPLIST " + text, patients, kBodyOffset + 1);
  if (result != 0) WriteTrace("[CPersonRequest::GetPersonList] 個人リスト取得失敗 (%d)\n", result);
  return result;
}

int CPersonRequest::Select(const std::string& first, const std::string& second, std::vector<CPerson>& patients) {
  return SendList("PERSON.SELECT " + first + " " + second, patients, kImageOffset + 1);
}
