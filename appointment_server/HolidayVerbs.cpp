// The public-holiday verb ("HOLYDAY."): a year's holidays by date.
#include "PlanVerbs.h"
#include "Trace.h"

using namespace planverbs;

namespace {

void OnHolidays(SCH_SvrDataManager& m, CVerbContext& ctx) {
  // Without the holiday database: an empty image, and no error.
  if (!SCH_SvrDataManager::IsOpen(m.HolidayTable())) return ctx.SetResult(0, BodyNumber(0));
  const int year = Number(ctx, 1);
  HolidayMap holidays;
  const int code = m.HolidayTable().SelectYear(year, holidays);
  if (code == 0)
    WriteTrace("[SCH_SvrDataManager::ResponseProc] ○ 祝日件数(%d) = %d\n", year, static_cast<int>(holidays.size()));
  ctx.SetResult(code, code == 0 ? BodyCounted(SerializeHolidayList(holidays)) : std::string());
}

}  // namespace

void RegisterHolidayVerbs(SCH_SvrDataManager& m, CVerbTable& verbs) {
  verbs.Add("HOLYDAY.GETYEARALL", [&m](CVerbContext& ctx) { OnHolidays(m, ctx); });
}
