// The holiday request ("HOLYDAY.GETYEARALL") of the appointment client: a
// year's public holidays by date.
#pragma once

#include <string_view>

#include "HolidayInfo.h"
#include "RequestBase.h"

class CHolidayRequest : public CRequestBase {
 public:
  // Smallest entry of a holiday map image: a date and a holiday with an
  // empty name.
  static constexpr std::size_t kMinEntryBytes = 12 + 6 * 4 + 1;

  explicit CHolidayRequest(CClientSocket& socket) : CRequestBase(socket) {}

  // Emptied first; stays empty on any failure.
  int GetData(int year, HolidayMap& holidays);
  // Reads a map image (count, then date and holiday per entry); the first
  // entry of a date stays. Throws ArchiveError, traced, when it does not read.
  static void DeserializeMap(std::string_view image, HolidayMap& holidays);
};
