/*
 * Fetches a year's holidays: GetData sends the request and checks the map's length, and
 * DeserializeMap reads the entries.
 */
#include "HolidayRequest.h"

void CHolidayRequest::DeserializeMap(std::string_view image, HolidayMap& holidays) {
  try {
    Archive ar(image);
    // An entry takes at least 12 + 24 + 1 = 37 bytes, so 100 bytes left allow a count of 2 but not
    // 3.
    const std::int32_t count = ReadImageCount(ar, kMinEntryBytes);
    for (std::int32_t i = 0; i < count; ++i) {
      OleDateTime date;
      date.Read(ar);
      CHolidayInfo holiday;
      holiday.Serialize(ar);
      holidays.emplace(date, holiday);
    }
  } catch (const ArchiveError& e) {
    WriteTrace("[CHolidayRequest::DeserializeMap] *** Archive ERROR *** %s\n", e.what());
    throw;
  }
}

int CHolidayRequest::GetData(int year, HolidayMap& holidays) {
  m_nResult = 0;
  holidays.clear();
  std::string answer;
  m_nResult = Socket().SendCommandWait("HOLYDAY.GETYEARALL " + std::to_string(year), answer);
  if (m_nResult == 0 && answer.size() > kImageOffset) {
    ReadAnswer("CHolidayRequest::GetData", [&] {
      const int length = BytesToInt(answer, kBodyOffset);
      // The subtraction cannot wrap, because the answer is known to be longer than kImageOffset.
      if (length < 0 || static_cast<std::size_t>(length) > answer.size() - kImageOffset)
        throw ArchiveError(ArchiveError::BadData, "map length " + std::to_string(length) + " exceeds the answer");
      DeserializeMap(std::string_view(answer).substr(kImageOffset, static_cast<std::size_t>(length)), holidays);
    });
  }
  if (m_nResult != 0) {
    // Drops entries that were already read when a later one failed.
    holidays.clear();
    WriteTrace("[CHolidayRequest::GetData] データ取得失敗 (%d)\n", m_nResult);
  }
  return m_nResult;
}
