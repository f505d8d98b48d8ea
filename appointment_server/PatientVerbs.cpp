// The patient verbs ("PERSON."): read from the chart server's database.
#include "OrderCheck.h"
#include "PlanVerbs.h"
#include "Trace.h"

using namespace planverbs;

namespace {

// Without the chart database: no list, and no error; while the chart server
// holds it locked: an error, never an empty list.
bool NeedChartDatabase(SCH_SvrDataManager& m, CVerbContext& ctx) {
  if (m.ChartDatabaseOpen()) return true;
  ctx.SetResult(m.ChartDatabaseBusy() ? CServerDataManager::kErrDatabase : 0);
  return false;
}

void OnFindPatients(SCH_SvrDataManager& m, CVerbContext& ctx) {
  if (!NeedChartDatabase(m, ctx)) return;
  const std::string text = Word(ctx, 1);
  std::vector<CPerson> persons;
  const int code = m.PersonTable().FindPersons("名前", text, "フリガナ", persons);
  if (code == 0)
    WriteTrace("[SCH_SvrDataManager::ResponseProc] ○ 検索個人件数(%s) = %d\n", text.c_str(),
               static_cast<int>(persons.size()));
  ctx.SetResult(code, code == 0 ? BodyList(persons) : std::string());
}

void OnAllPatients(SCH_SvrDataManager& m, CVerbContext& ctx) {
  if (!NeedChartDatabase(m, ctx)) return;
  // The word is one column of 個人情報 to sort by; anything else (none, a
  // list, a direction) is answered as a failed query.
  const std::string column = Word(ctx, 1);
  std::vector<DataItem> columns;
  m.PersonTable().GetTableColumns(columns);
  if (!IsColumnOf(columns, column)) return ctx.SetResult(CServerDataManager::kErrDatabase);
  std::vector<CPerson> persons;
  int code = m.PersonTable().GetAllPersons(column, persons);
  if (code == SCH_SvrDataManager::kErrSearch) code = CServerDataManager::kErrDatabase;
  ctx.SetResult(code, code == 0 ? BodyList(persons) : std::string());
}

}  // namespace

void RegisterPatientVerbs(SCH_SvrDataManager& m, CVerbTable& verbs) {
  verbs.Add("PERSON.GETPLIST", [&m](CVerbContext& ctx) { OnFindPatients(m, ctx); });
  verbs.Add("PERSON.GETALL", [&m](CVerbContext& ctx) { OnAllPatients(m, ctx); });
}
