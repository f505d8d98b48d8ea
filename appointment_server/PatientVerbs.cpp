// The patient verbs ("PERSON."): read from the chart server's database.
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
  std::vector<CPerson> persons;
  int code = m.PersonTable().GetAllPersons(Word(ctx, 1), persons);
  // A sort word that is no column of 個人情報 is answered as a failed query.
  if (code == SCH_SvrDataManager::kErrSearch) code = CServerDataManager::kErrDatabase;
  ctx.SetResult(code, code == 0 ? BodyList(persons) : std::string());
}

}  // namespace

void RegisterPatientVerbs(SCH_SvrDataManager& m, CVerbTable& verbs) {
  verbs.Add("PERSON.GETPLIST", [&m](CVerbContext& ctx) { OnFindPatients(m, ctx); });
  verbs.Add("PERSON.GETALL", [&m](CVerbContext& ctx) { OnAllPatients(m, ctx); });
}
