// The closed-day verbs ("KYUSIN."): the rules of the table 休診日.
#include "PlanVerbs.h"
#include "Trace.h"

using namespace planverbs;

namespace {

// The answer is the rule as stored, with the ID AddRule gave it, so the client learns the new ID
// from it. On failure the body stays empty.
void OnAdd(SCH_SvrDataManager& m, CVerbContext& ctx) {
  WriteTrace("[SCH_SvrDataManager::ResponseProc] ■ 休診追加 (%s)\n", CommandText(ctx).c_str());
  CKyusinData rule;
  LoadRecordImage(BlockWhole(ctx.Block()), rule);
  if (!NeedAppointDatabase(m, ctx)) return;
  const int code = m.KyusinTable().AddRule(rule);
  ctx.SetResult(code, code == 0 ? BodyRecord(rule) : std::string());
}

// The client sends a whole rule image, yet DeleteRule looks only at its pattern, day and weekday,
// so several rows may go at once.
void OnDelete(SCH_SvrDataManager& m, CVerbContext& ctx) {
  WriteTrace("[SCH_SvrDataManager::ResponseProc] ■ 休診削除 (%s)\n", CommandText(ctx).c_str());
  CKyusinData rule;
  LoadRecordImage(BlockWhole(ctx.Block()), rule);
  if (!NeedAppointDatabase(m, ctx)) return;
  // A delete that removes nothing is no failure.
  ctx.SetResult(m.KyusinTable().DeleteRule(rule));
}

// Words 1 and 2 are year and month. A missing month reads as 0, which is no month, so only the
// recurring rules are listed.
void OnGetMonth(SCH_SvrDataManager& m, CVerbContext& ctx) {
  if (!NeedAppointDatabase(m, ctx)) return;
  std::vector<CKyusinData> list;
  const int code = m.KyusinTable().SelectMonth(Number(ctx, 1), Number(ctx, 2), list);
  if (code == 0) WriteTrace("[SCH_SvrDataManager::ResponseProc] ○ 月休診件数 = %d\n", static_cast<int>(list.size()));
  ctx.SetResult(code, code == 0 ? BodyList(list) : std::string());
}

// An unknown ID is answered with the table's code 26 and an empty body.
void OnGet(SCH_SvrDataManager& m, CVerbContext& ctx) {
  if (!NeedAppointDatabase(m, ctx)) return;
  CKyusinData rule;
  const int code = m.KyusinTable().Get(Number(ctx, 1), rule);
  ctx.SetResult(code, code == 0 ? BodyRecord(rule) : std::string());
}

}  // namespace

// The handlers hold m by reference, so the manager must live as long as the verb table.
void RegisterKyusinVerbs(SCH_SvrDataManager& m, CVerbTable& verbs) {
  verbs.Add("KYUSIN.ADD", [&m](CVerbContext& ctx) { OnAdd(m, ctx); });
  verbs.Add("KYUSIN.DEL", [&m](CVerbContext& ctx) { OnDelete(m, ctx); });
  verbs.Add("KYUSIN.GETMONALL", [&m](CVerbContext& ctx) { OnGetMonth(m, ctx); });
  verbs.Add("KYUSIN.GET", [&m](CVerbContext& ctx) { OnGet(m, ctx); });
}
