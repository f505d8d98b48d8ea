// The patient verbs ("PERSON."): through the person table, whose checks
// refuse columns and orders that are not the table's own with 17.
#include <memory>

#include "ChartVerbs.h"
#include "Person.h"
#include "Trace.h"

namespace {

// The ID goes in as -1, asking for a new one, and the reply carries whatever id holds afterwards,
// also when adding failed.
void OnAdd(DOV_SvrDataManager& m, CVerbContext& ctx) {
  CPerson person;
  LoadRecordImage(BlockPrefixedImage(ctx.Block()), person);
  int id = -1;
  const int code = m.PersonTable().AddWithID(person, &id);
  ctx.SetResult(code, BodyNumber(id));
}

// The record comes from the block's first segment, and the reply is the result code alone.
void OnUpdate(DOV_SvrDataManager& m, CVerbContext& ctx) {
  CPerson person;
  LoadRecordImage(BlockFirstSegment(ctx.Block()), person);
  ctx.SetResult(m.PersonTable().Update(person));
}

void OnDelete(DOV_SvrDataManager& m, CVerbContext& ctx) { ctx.SetResult(m.PersonTable().Delete(ctx.IntArg(1))); }

// person: the record the last read filled, whose items the read reuses.
void OnGetById(DOV_SvrDataManager& m, CVerbContext& ctx, CPerson& person) {
  const int code = m.PersonTable().GetByID(ctx.IntArg(1), person);
  // On failure the body stays empty, so that values left in the reused record from an earlier
  // request are not sent.
  ctx.SetResult(code, code == 0 ? BodyRecord(person) : std::string());
}

// The ID list is put in the body whatever the code, unlike the record lists below, which are sent
// only on success.
void OnGetIdList(DOV_SvrDataManager& m, CVerbContext& ctx) {
  std::vector<int> ids;
  const int code = m.PersonTable().GetIDList(OrderArgument(ctx, 1), ids);
  if (code == 0)
    WriteTrace("[DOV_SvrDataManager::ResponseProc] ○ 個人ID件数 size = %d\n", static_cast<int>(ids.size()));
  ctx.SetResult(code, BodyIdList(ids));
}

void OnGetIdList2(DOV_SvrDataManager& m, CVerbContext& ctx) {
  std::vector<int> ids;
  // Arguments 1 and 2 are the search and argument 3 the order, the same layout as in OnFind.
  const int code = m.PersonTable().FindIDList(ctx.Arg(1), ctx.Arg(2), OrderArgument(ctx, 3), ids);
  if (code == 0)
    WriteTrace("[DOV_SvrDataManager::ResponseProc] ○ 個人ID件数 size = %d\n", static_cast<int>(ids.size()));
  ctx.SetResult(code, BodyIdList(ids));
}

// PERSON.GETLIST and PERSON.GETBYNAME: the same search, traced each its own way.
void OnFind(DOV_SvrDataManager& m, CVerbContext& ctx, const char* trace) {
  // The trace text is used as a format string and has to hold exactly one %d, for the number of
  // persons.
  std::vector<CPerson> persons;
  const int code = m.PersonTable().FindPersons(ctx.Arg(1), ctx.Arg(2), OrderArgument(ctx, 3), persons);
  if (code == 0) WriteTrace(trace, static_cast<int>(persons.size()));
  ctx.SetResult(code, code == 0 ? BodyList(persons) : std::string());
}

void OnGetAll(DOV_SvrDataManager& m, CVerbContext& ctx) {
  std::vector<CPerson> persons;
  const int code = m.PersonTable().GetAllPersons(OrderArgument(ctx, 1), persons);
  if (code == 0)
    WriteTrace("[DOV_SvrDataManager::ResponseProc] ○ 個人件数 size = %d\n", static_cast<int>(persons.size()));
  ctx.SetResult(code, code == 0 ? BodyList(persons) : std::string());
}

}  // namespace

// The handlers hold the manager by reference, so it has to outlive the verb table.
void RegisterPersonVerbs(DOV_SvrDataManager& m, CVerbTable& verbs) {
  verbs.Add("PERSON.ADD", [&m](CVerbContext& ctx) { OnAdd(m, ctx); });
  verbs.Add("PERSON.UPD", [&m](CVerbContext& ctx) { OnUpdate(m, ctx); });
  verbs.Add("PERSON.DEL", [&m](CVerbContext& ctx) { OnDelete(m, ctx); });
  // One record is kept for all calls of this verb. The shared pointer lets the handler be copied
  // while its copies go on using the same record.
  verbs.Add("PERSON.GETBYID", [&m, person = std::make_shared<CPerson>(kRecordToFill)](CVerbContext& ctx) {
    OnGetById(m, ctx, *person);
  });
  verbs.Add("PERSON.GETIDLIST", [&m](CVerbContext& ctx) { OnGetIdList(m, ctx); });
  verbs.Add("PERSON.GETIDLIST2", [&m](CVerbContext& ctx) { OnGetIdList2(m, ctx); });
  // Differs from PERSON.GETBYNAME below only in the trace text.
  verbs.Add("PERSON.GETLIST", [&m](CVerbContext& ctx) {
    OnFind(m, ctx, "[DOV_SvrDataManager::ResponseProc] ○ 個人ID件数 size = %d\n");
  });
  verbs.Add("PERSON.GETALL", [&m](CVerbContext& ctx) { OnGetAll(m, ctx); });
  verbs.Add("PERSON.GETBYNAME", [&m](CVerbContext& ctx) {
    OnFind(m, ctx, "[DOV_SvrDataManager::ResponseProc] ○ 個人件数 size = %d\n");
  });
}
