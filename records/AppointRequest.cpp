/*
 * Turns each appointment operation into one text command, sends it through the socket and waits
 * for the answer. m_nResult carries the outcome through every request: it is reset first, 0 means
 * success, and the public requests return it. An answer holds a number at kBodyOffset, which is
 * the new ID or an image length, with image bytes from kImageOffset; lists are read straight from
 * kBodyOffset. The day, month and patient requests share SendList and differ only in command and
 * trace.
 */
#include "AppointRequest.h"

#include "StringFormat.h"
#include "ZvDate.h"

CAppointRequest::CAppointRequest(CClientSocket& socket) : CRequestBase(socket) { m_strTable = "Appoint"; }

int CAppointRequest::Add(CAppointData& record, int& id) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandDataWait("APPOINT.ADD", ImageOf(record), answer);
  // The ID occupies the bytes up to kImageOffset, so a shorter answer has none to read. The result
  // then stays 0 and both IDs keep their old values.
  if (m_nResult == 0 && answer.size() >= kImageOffset) {
    id = BytesToInt(answer, kBodyOffset);
    record.nID = id;
  }
  if (m_nResult != 0) WriteTrace("[CAppointRequest::Add] データ追加失敗 (%d)\n", m_nResult);
  return m_nResult;
}

int CAppointRequest::Update(int id, const CAppointData& record) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandDataWait("APPOINT.UPD " + std::to_string(id), ImageOf(record), answer);
  if (m_nResult != 0) WriteTrace("[CAppointRequest::Update] データ更新失敗 (%d)\n", m_nResult);
  return m_nResult;
}

int CAppointRequest::Delete(int id) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandWait("APPOINT.DEL " + std::to_string(id), answer);
  if (m_nResult != 0) WriteTrace("[CAppointRequest::Delete] データ削除失敗 (%d)\n", m_nResult);
  return m_nResult;
}

int CAppointRequest::Get(int id, CAppointData& record) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandWait("APPOINT.GET " + std::to_string(id), answer);
  // An answer that ends at or before kImageOffset has no image; the record is left alone and the
  // result stays 0. The check also keeps the subtraction below from wrapping around.
  if (m_nResult == 0 && answer.size() > kImageOffset) {
    ReadAnswer("CAppointRequest::Get", [&] {
      const int length = BytesToInt(answer, kBodyOffset);
      // The length comes from the answer itself, so it is held against the bytes really received
      // before it is used to cut out the image.
      if (length < 0 || static_cast<std::size_t>(length) > answer.size() - kImageOffset)
        throw ArchiveError(ArchiveError::BadData, "image length " + std::to_string(length) + " exceeds the answer");
      // Read into a copy, so that a cut image leaves the caller's record whole.
      CAppointData loaded;
      ::Deserialize(std::string_view(answer).substr(kImageOffset, static_cast<std::size_t>(length)), loaded);
      record = loaded;
      // Assigning the record marks its date as valid, so the loaded status has to be put back, and
      // only after the assignment.
      record.date.SetStatus(loaded.date.GetStatus());
    });
  }
  if (m_nResult != 0) WriteTrace("[CAppointRequest::Get] データ取得失敗 (%d)\n", m_nResult);
  return m_nResult;
}

int CAppointRequest::SendList(const char* who, const std::string& text, std::vector<CAppointData>& list) {
  m_nResult = 0;
  list.clear();
  std::string answer;
  m_nResult = Socket().SendCommandWait(text, answer);
  // An answer with nothing after kBodyOffset counts as success with an empty list.
  if (m_nResult == 0 && answer.size() > kBodyOffset)
    ReadAnswer(who, [&] { Deserialize(AnswerFrom(answer, kBodyOffset), list); });
  // Reading can fail partway through the list; clearing it again keeps callers from seeing only
  // some of the appointments.
  if (m_nResult != 0) list.clear();
  return m_nResult;
}

int CAppointRequest::GetDayData(const OleDateTime& date, std::vector<CAppointData>& list) {
  // The return value can be ignored because SendList leaves the same number in m_nResult. Only the
  // day is sent; a time of day in the date has no effect.
  SendList("CAppointRequest::GetDayData", "APPOINT.GETDAYALL " + date.Format("%Y/%m/%d"), list);
  if (m_nResult == 0)
    WriteTrace("[CAppointRequest::GetDayData] <%s> 日データ取得 件数 = %d\n", CZvDate(date).FormatJapanese(0).c_str(),
               static_cast<int>(list.size()));
  else
    WriteTrace("[CAppointRequest::GetDayData] 日データ取得失敗 (%d)\n", m_nResult);
  return m_nResult;
}

int CAppointRequest::GetMonthData(int year, int month, std::vector<CAppointData>& list) {
  SendList("CAppointRequest::GetMonthData",
           "APPOINT.GETMONALL " + std::to_string(year) + " " + std::to_string(month), list);
  if (m_nResult == 0)
    WriteTrace("[CAppointRequest::GetMonthData] <%04d年%02d月> 月データ取得 件数 = %d\n", year, month,
               static_cast<int>(list.size()));
  else
    WriteTrace("[CAppointRequest::GetMonthData] 月データ取得失敗 (%d)\n", m_nResult);
  return m_nResult;
}

// The range goes to the server unchecked, as the number of one of the range constants in the
// class.
int CAppointRequest::GetPersonData(int personId, int range, std::vector<CAppointData>& list) {
  SendList("CAppointRequest::GetPersonData",
           "APPOINT.GETPSNALL " + std::to_string(personId) + " " + std::to_string(range), list);
  if (m_nResult != 0) WriteTrace("[CAppointRequest::GetPersonData] 個人予約リスト取得失敗 (%d)\n", m_nResult);
  return m_nResult;
}

std::string CAppointRequest::GetAppointTimeString(const OleDateTime& date) {
  std::vector<CAppointData> list;
  // A failed fetch returns "", which callers can tell from the text for a day without
  // appointments.
  if (GetDayData(date, list) != 0) {
    WriteTrace("[CAppointRequest::GetAppointTimeString] 該当日の予約データ取得失敗 (%d)\n", m_nResult);
    return std::string();
  }
  return AppointTimeText(list);
}

std::string CAppointRequest::AppointTimeText(const std::vector<CAppointData>& list) {
  if (list.empty()) return " 予約なし";
  std::string text;
  for (const CAppointData& a : list) {
    const std::string& t = a.sTime;
    const std::string hour = t.substr(0, 2);
    // Hour and minute are the first and last two characters, so "09:30" gives "09" and "30", and
    // "-1:-1" gives "-1" twice. A text shorter than two characters is used whole, since the
    // subtraction would wrap around.
    const std::string minute = t.size() >= 2 ? t.substr(t.size() - 2) : t;
    text += FormatStdString(" %s時%s分", hour.c_str(), minute.c_str());
  }
  return text;
}
