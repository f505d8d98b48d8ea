// The appointment verbs ("APPOINT."): the appointments of the table 予約.
#include "PlanVerbs.h"
#include "Trace.h"
#include "ZvDate.h"

using namespace planverbs;

namespace {

// Answers with the new row's ID. A missing database is dealt with before an invalid date, so that
// check decides the reply when both apply.
void OnAdd(SCH_SvrDataManager& m, CVerbContext& ctx) {
  WriteTrace("[SCH_SvrDataManager::ResponseProc] ■ 予約追加 (%s)\n", CommandText(ctx).c_str());
  CAppointData appoint;
  LoadRecordImage(BlockWhole(ctx.Block()), appoint);
  if (!NeedAppointDatabase(m, ctx)) return;
  if (!appoint.date.IsValid()) {
    // No row is stored without its date and time.
    WriteTrace("[SCH_SvrDataManager::ResponseProc] ▲ 予約日時が不正です\n");
    return ctx.Fail(CServerDataManager::kErrDatabase);
  }
  int id = 0;
  // id starts at 0, so the body still holds a number when the table gives no new ID.
  const int code = m.AppointTable().Add(appoint, &id);
  ctx.SetResult(code, BodyNumber(id));
}

// The row is named by the command's argument, not by the ID in the record sent. Unlike OnAdd this
// does not refuse an invalid date; the table stores the null date for it.
void OnUpdate(SCH_SvrDataManager& m, CVerbContext& ctx) {
  const int id = Number(ctx, 1);
  CAppointData appoint;
  LoadRecordImage(BlockWhole(ctx.Block()), appoint);
  if (!NeedAppointDatabase(m, ctx)) return;
  // No ID below 1 names a row; the table changes nothing for it.
  ctx.SetResult(m.AppointTable().Update(id, appoint));
}

void OnDelete(SCH_SvrDataManager& m, CVerbContext& ctx) {
  WriteTrace("[SCH_SvrDataManager::ResponseProc] ■ 予約削除 (%s)\n", CommandText(ctx).c_str());
  if (!NeedAppointDatabase(m, ctx)) return;
  // The table's code is the whole answer; no body goes with it.
  ctx.SetResult(m.AppointTable().Delete(Number(ctx, 1)));
}

void OnGet(SCH_SvrDataManager& m, CVerbContext& ctx) {
  if (!NeedAppointDatabase(m, ctx)) return;
  CAppointData appoint;
  const int code = m.AppointTable().Get(Number(ctx, 1), appoint);
  // The body is filled only on success; for an unknown ID the client gets code 26 and an empty
  // body.
  ctx.SetResult(code, code == 0 ? BodyRecord(appoint) : std::string());
}

// Shared end of the three listings. An empty list with code 0 is still sent as a list image, so a
// client can tell "no appointments" from an error, which has no body.
void Answer(CVerbContext& ctx, int code, std::vector<CAppointData>& list) {
  ctx.SetResult(code, code == 0 ? BodyList(list) : std::string());
}

// The result of the parse is not tested here: for a day that is not valid SelectDay gives code 0
// and an empty list, so the client sees a day without appointments.
void OnGetDay(SCH_SvrDataManager& m, CVerbContext& ctx) {
  CZvDate day;
  day.ParseDateTime(Word(ctx, 1));
  const std::string dayText = day.FormatDate();
  WriteTrace("[SCH_SvrDataManager::ResponseProc] APPOINT_GETDAYALL <日時 = %s>\n", dayText.c_str());
  if (!NeedAppointDatabase(m, ctx)) return;
  std::vector<CAppointData> list;
  const int code = m.AppointTable().SelectDay(day, list);
  if (code == 0)
    WriteTrace("[SCH_SvrDataManager::ResponseProc] ○ 日予約件数(%s) = %d\n", dayText.c_str(),
               static_cast<int>(list.size()));
  Answer(ctx, code, list);
}

// Year and month go to the table unchecked, which answers a month that does not exist with an
// empty list.
void OnGetMonth(SCH_SvrDataManager& m, CVerbContext& ctx) {
  if (!NeedAppointDatabase(m, ctx)) return;
  const int year = Number(ctx, 1);
  const int month = Number(ctx, 2);
  std::vector<CAppointData> list;
  const int code = m.AppointTable().SelectMonth(year, month, list);
  if (code == 0)
    WriteTrace("[SCH_SvrDataManager::ResponseProc] ○ 月予約件数(%d,%d) = %d\n", year, month,
               static_cast<int>(list.size()));
  Answer(ctx, code, list);
}

// The range number is passed on as it came: 0 is from today, 1 is before today, and another number
// lists all of the patient's appointments.
void OnGetPerson(SCH_SvrDataManager& m, CVerbContext& ctx) {
  if (!NeedAppointDatabase(m, ctx)) return;
  const int personId = Number(ctx, 1);
  const int range = Number(ctx, 2);
  std::vector<CAppointData> list;
  const int code = m.AppointTable().SelectPerson(personId, range, list);
  if (code == 0)
    WriteTrace("[SCH_SvrDataManager::ResponseProc] ○ 検索個人件数(%d, %d) = %d\n", personId, range,
               static_cast<int>(list.size()));
  Answer(ctx, code, list);
}

}  // namespace

// The handlers keep a reference to the manager, so it must outlive the verb table's use of them.
void RegisterAppointVerbs(SCH_SvrDataManager& m, CVerbTable& verbs) {
  verbs.Add("APPOINT.ADD", [&m](CVerbContext& ctx) { OnAdd(m, ctx); });
  verbs.Add("APPOINT.UPD", [&m](CVerbContext& ctx) { OnUpdate(m, ctx); });
  verbs.Add("APPOINT.DEL", [&m](CVerbContext& ctx) { OnDelete(m, ctx); });
  verbs.Add("APPOINT.GET", [&m](CVerbContext& ctx) { OnGet(m, ctx); });
  verbs.Add("APPOINT.GETDAYALL", [&m](CVerbContext& ctx) { OnGetDay(m, ctx); });
  verbs.Add("APPOINT.GETMONALL", [&m](CVerbContext& ctx) { OnGetMonth(m, ctx); });
  verbs.Add("APPOINT.GETPSNALL", [&m](CVerbContext& ctx) { OnGetPerson(m, ctx); });
}
