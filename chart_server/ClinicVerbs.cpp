// The clinic-information verbs ("CLINIC.") and the fixed charges of a
// patient ("FIXCHRG.").
#include <algorithm>

#include "Archive.h"
#include "ChartVerbs.h"
#include "DataItemMap.h"
#include "DataItemMapMap.h"
#include "FixedCharge.h"
#include "OrderCheck.h"
#include "TableErrors.h"
#include "Trace.h"

namespace {

void OnClinicGetList(DOV_SvrDataManager& m, CVerbContext& ctx) {
  DataItemMapMap definitions;
  const int code = m.ClinicInfoTable().LoadFieldDefinitions(definitions);
  ctx.SetResult(code, code == 0 ? BodyRecord(definitions) : std::string());
}

void OnClinicUpdate(DOV_SvrDataManager& m, CVerbContext& ctx) {
  DataItemMap row;
  LoadRecordImage(BlockWhole(ctx.Block()), row);
  // Item names become column names of the statement: only the table's own.
  std::vector<DataItem> columns;
  m.ClinicInfoTable().GetTableColumns(columns);
  for (const auto& [name, item] : row.items) {
    // Empty names and names that begin with an underscore are passed over by this check. Any other
    // name that is no column refuses the whole update before a statement is run.
    if (name.empty() || name[0] == '_' || IsColumnOf(columns, name)) continue;
    WriteTrace("[DOV_SvrDataManager::ResponseProc] ▲ 診療所情報 項目なし <%s>\n", name.c_str());
    return ctx.SetResult(kErrUpdateFailed);
  }
  ctx.SetResult(m.ClinicInfoTable().Update(row));
}

void OnClinicGet(DOV_SvrDataManager& m, CVerbContext& ctx) {
  DataItemMap row;
  const int code = m.ClinicInfoTable().GetSingle(row);
  ctx.SetResult(code, code == 0 ? BodyRecord(row) : std::string());
}

void OnClinicGetValue(DOV_SvrDataManager& m, CVerbContext& ctx) {
  std::string value;
  const int code = m.ClinicInfoTable().GetValue(ctx.Arg(1), value);
  // Unlike the other getters here, this one hands over a counted body on failure too.
  ctx.SetResult(code, BodyCounted(value));
}

// Both fixed-charge handlers ask this before the kind selects a list in CFixedCharge or reaches
// the table.
bool IsFeeKind(int kind) { return kind >= 1 && kind <= 3; }

void OnFixedUpdateAdd(DOV_SvrDataManager& m, CVerbContext& ctx) {
  const int patient = ctx.IntArg(1);
  const int kind = ctx.IntArg(2);
  if (!IsFeeKind(kind)) return ctx.SetResult(kErrUpdateFailed);
  CFixedCharge charge;
  const std::string image = BlockPrefixedImage(ctx.Block());
  try {
    // The kind tells CFixedCharge which of its lists the image fills. An image that does not load
    // is reported as a malformed request, not as a table error, and nothing is stored.
    charge.Deserialize(image, kind);
  } catch (const ArchiveError& e) {
    throw CMalformedRequest(std::string("the fixed-charge list does not load: ") + e.what());
  }
  // The archive's element type is std::int32_t and the table takes int, so the list is copied by
  // range.
  const std::vector<std::int32_t>& list = charge.List(kind);
  ctx.SetResult(m.FixedChargeTable().AddOrUpdate(patient, kind, std::vector<int>(list.begin(), list.end())));
}

void OnFixedGet(DOV_SvrDataManager& m, CVerbContext& ctx) {
  const int patient = ctx.IntArg(1);
  const int kind = ctx.IntArg(2);
  // The same range check as in the update, but answered with the search code, since this verb only
  // reads.
  if (!IsFeeKind(kind)) return ctx.SetResult(kErrSearchFailed);
  std::vector<int> amounts;
  const int code = m.FixedChargeTable().Get(patient, kind, amounts);
  if (code != 0) return ctx.SetResult(code);
  CFixedCharge charge;
  // The reverse of the update: the amounts go into the list of their kind, so that CFixedCharge
  // writes the image in the layout it also reads.
  charge.List(kind).assign(amounts.begin(), amounts.end());
  ctx.SetResult(0, BodyCounted(charge.Serialize(kind)));
}

}  // namespace

// The handlers hold the manager by reference, so it must outlive the verb table.
void RegisterClinicVerbs(DOV_SvrDataManager& m, CVerbTable& verbs) {
  verbs.Add("CLINIC.GETLIST", [&m](CVerbContext& ctx) { OnClinicGetList(m, ctx); });
  verbs.Add("CLINIC.UPD", [&m](CVerbContext& ctx) { OnClinicUpdate(m, ctx); });
  verbs.Add("CLINIC.GET", [&m](CVerbContext& ctx) { OnClinicGet(m, ctx); });
  verbs.Add("CLINIC.GETVAL", [&m](CVerbContext& ctx) { OnClinicGetValue(m, ctx); });
  verbs.Add("FIXCHRG.ADD", [&m](CVerbContext& ctx) {
    int rowId = 0;  // not sent
    ctx.SetResult(m.FixedChargeTable().Add(ctx.IntArg(1), &rowId));
  });
  verbs.Add("FIXCHRG.UPDADD", [&m](CVerbContext& ctx) { OnFixedUpdateAdd(m, ctx); });
  verbs.Add("FIXCHRG.GET", [&m](CVerbContext& ctx) { OnFixedGet(m, ctx); });
}
