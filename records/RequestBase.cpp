/*
 * Gives the requests their shared steps: sending generic GEN commands, cutting answers into
 * values, packing records for sending and turning codes into messages. Request methods reset
 * m_nResult, send through the one socket and read the body only when the result is 0. The socket
 * is held by pointer and not owned, so it must outlive the request.
 */
#include "RequestBase.h"

#include "AppContext.h"
#include "DataItemMap.h"

CRequestBase::CRequestBase(CClientSocket& socket) : m_pSocket(&socket) {}

int CRequestBase::ShowMessage(const std::string& text, unsigned type) {
  IAppContext& context = AppContext();
  return context.ShowMessage(text, context.ProductName(), type);
}

int CRequestBase::ReadAnswer(const char* who, const std::function<void()>& read) {
  try {
    read();
  } catch (const ArchiveError& e) {
    WriteTrace("[%s] *** Archive ERROR *** %s\n", who, e.what());
    // Replaces the 0 left by a successful send, so that an unreadable answer counts as a failure.
    // Exceptions of other types pass through.
    m_nResult = CClientSocket::kErrReceive;
  } catch (const std::bad_alloc& e) {
    WriteTrace("[%s] *** File ERROR *** %s\n", who, e.what());
    m_nResult = CClientSocket::kErrReceive;
  }
  return m_nResult;
}

int CRequestBase::GetCount(int& count) {
  m_nResult = 0;
  count = 0;
  std::string answer;
  m_nResult = Socket().SendCommandWait("GEN.GETCOUNT " + m_strTable, answer);
  // The count is taken as leading digits of text, not as a 4-byte integer. It stays 0 when the
  // request fails or the body is empty.
  if (m_nResult == 0 && answer.size() > kBodyOffset) count = LeadingInt(AnswerFrom(answer, kBodyOffset));
  return m_nResult;
}

int CRequestBase::GetCount(const std::string& where, int& count) {
  m_nResult = 0;
  count = 0;
  std::string answer;
  m_nResult = Socket().SendCommandWait("GEN.GETCOUNT " + m_strTable + " " + where, answer);
  if (m_nResult == 0 && answer.size() > kBodyOffset) count = LeadingInt(AnswerFrom(answer, kBodyOffset));
  return m_nResult;
}

int CRequestBase::GetColumns(const std::string& table, std::vector<DataItem>& columns) {
  m_nResult = 0;
  columns.clear();
  std::string answer;
  m_nResult = Socket().SendCommandWait("GEN.GETCOLUMNS " + table, answer);
  if (m_nResult == 0 && answer.size() > kBodyOffset) Deserialize(AnswerFrom(answer, kBodyOffset), columns);
  return m_nResult;
}

void CRequestBase::SplitData(std::string_view body, std::vector<std::string>& parts) {
  parts.clear();
  std::size_t pos = 0;
  while (pos + 4 <= body.size()) {
    const int n = BytesToInt(body, pos);
    if (n < 1) break;
    const std::size_t start = pos + 4;
    // A length beyond the end is cut to what is left. With lengths 3 and 10 before "abc" and "xy",
    // the parts are "abc" and "xy": the second take is min(10, 2) = 2, and the loop ends.
    const std::size_t take = std::min(static_cast<std::size_t>(n), body.size() - start);
    parts.emplace_back(body.substr(start, take));
    pos = start + take;
  }
}

std::string CRequestBase::GetErrorText(std::string& text, int code) {
  if (code == kLastResult) code = m_nResult;
  text = AppContext().GetErrorText(code);
  return text;
}

std::string_view AnswerFrom(const std::string& answer, std::size_t offset) {
  if (offset >= answer.size()) return std::string_view();
  return std::string_view(answer).substr(offset);
}

void DeserializeIdList(std::string_view body, std::vector<int>& ids) {
  try {
    Archive ar(body);
    const std::int32_t count = ReadImageCount(ar, 4);
    // Reached only once the count has been checked at 4 bytes per ID, so a false count leaves ids
    // as it was and allocates nothing.
    ids.assign(static_cast<std::size_t>(count), 0);
    for (int& id : ids) {
      std::int32_t v = 0;
      ar >> v;
      id = v;
    }
  } catch (const ArchiveError& e) {
    WriteTrace("[::<int>Deserialize] *** Archive ERROR *** %s \n", e.what());
    throw;
  }
}

// Serialize serves both directions and so is not const; the cast is sound only while the storing
// branch of each record changes no member.
std::string ImageOf(const Serializable& record) { return ::Serialize(const_cast<Serializable&>(record)); }

std::string LengthAndImage(const Serializable& record) {
  const std::string image = ImageOf(record);
  return IntToBytes(static_cast<int>(image.size())) + image;
}

void SetIdItem(DataItemMap& record, int id) {
  DataItem* item = record.Find("ID");
  if (!item) {
    record.items["ID"] = DataItem("ID", kKindLong);
    item = record.Find("ID");
  }
  // Runs for an existing item too, so an "ID" of another kind becomes a long.
  item->SetValue(kKindLong, id);
}

std::string JoinNumbers(const std::vector<int>& numbers) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i) text += ',';
    text += std::to_string(numbers[i]);
  }
  return text;
}
