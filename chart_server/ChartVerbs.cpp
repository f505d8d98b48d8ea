// The first-visit and return-visit chart verbs ("INIDOV.", "REDOV.",
// "DOVRA.GETBYDATE"). After a chart has been stored, changed or deleted the
// fees go to the cash-book link when the request comes from this computer
// and the link is switched on.
#include "ChartVerbs.h"
#include "DbError.h"
#include "DovraData.h"
#include "IniDovraData.h"
#include "StringFormat.h"
#include "Trace.h"

namespace {

void SetChartId(DataItemMap& chart, int id) {
  DataItem& item = chart["ID"];
  item.name = "ID";
  item.SetValue(kKindLong, id);
}

// The link, with its settings loaded again, when this request may post fees.
IFeeLink* LinkForWrite(DOV_SvrDataManager& m, const CVerbContext& ctx) {
  IFeeLink* link = m.FeeLink();
  if (!link) return nullptr;
  link->ReloadSettings();
  return ctx.IsAdmin() && link->IsLinked() ? link : nullptr;
}

// A posting that failed after the chart was stored: the chart stays, the
// answer says so with a code the client can show. An add keeps its ID.
void FeeLinkFailed(CVerbContext& ctx) {
  ctx.ok = false;
  ctx.code = DOV_SvrDataManager::kErrFeeLink;
}

// Runs one posting of the link. The chart is stored by then, so a database
// error of the cash book (locked, broken) is the link's failure, answered
// with the link's code like any other, never the request's.
template <class Post>
bool Posted(Post post) {
  try {
    return post() == 0;
  } catch (const CDbError& e) {
    WriteTrace("[DOV_SvrDataManager::ResponseProc] ▲ ヨルベ帳連携 *** Com ERROR *** %s\n", e.what());
    return false;
  }
}

// Posts the fees once the chart is stored, as a step of its own: a cash
// book its program holds locked makes only the posting wait (and run
// again), never the storing of the chart. failTrace is traced when the
// posting fails.
template <class Post>
void PostAfterStore(CVerbContext& ctx, Post post, std::string failTrace) {
  ctx.Then([post, failTrace](CVerbContext& step) {
    if (!Posted(post)) {
      WriteTraceText(failTrace);
      FeeLinkFailed(step);
    }
  });
}

template <typename List>
std::string ListBody(int code, List& list) {
  return code == 0 ? BodyList(list) : std::string();
}

// ---- first-visit charts ----

void OnIniAdd(DOV_SvrDataManager& m, CVerbContext& ctx) {
  const std::string name = ctx.Arg(1);
  CIniDovraData chart;
  LoadRecordImage(BlockFirstSegment(ctx.Block()), chart);
  int id = -1;
  const int code = m.IniDovraTable().AddWithID(chart, &id);
  if (code != 0) return ctx.SetResult(code);
  ctx.SetResult(0, BodyNumber(id));
  if (IFeeLink* link = LinkForWrite(m, ctx)) {
    SetChartId(chart, id);
    PostAfterStore(
        ctx, [link, chart, name] { return link->UpdateIniDovra(chart, IFeeLink::kAdd, name); },
        FormatStdString("[DOV_SvrDataManager::ResponseProc] ▲ ヨルベ帳連携 初診カルテ追加 ヨルベ帳登録失敗 (%d, %s)\n",
                        id, name.c_str()));
  }
}

void OnIniUpdate(DOV_SvrDataManager& m, CVerbContext& ctx) {
  const std::string name = ctx.Arg(2);  // token 1, the ID, is the chart's own "ID" item
  CIniDovraData chart;
  LoadRecordImage(BlockFirstSegment(ctx.Block()), chart);
  const int code = m.IniDovraTable().Update(chart);
  if (code != 0) return ctx.SetResult(code);
  ctx.SetResult(0);
  if (IFeeLink* link = LinkForWrite(m, ctx)) {
    PostAfterStore(
        ctx, [link, chart, name] { return link->UpdateIniDovra(chart, IFeeLink::kUpdate, name); },
        FormatStdString("[DOV_SvrDataManager::ResponseProc] ▲ ヨルベ帳連携 初診カルテ更新 ヨルベ帳登録失敗 (%s)\n",
                        name.c_str()));
  }
}

void OnIniDelete(DOV_SvrDataManager& m, CVerbContext& ctx) {
  const int id = ctx.IntArg(1);
  const std::string name = ctx.HasArg(2) ? ctx.Arg(2) : std::string();
  // The link is asked with the settings it holds; a delete before any add
  // or update since the start leaves the cash book alone.
  IFeeLink* link = m.FeeLink();
  const bool linked = link && ctx.IsAdmin() && link->IsLinked();
  // The chart is read first: its entries are found by its fees after it is
  // gone, and a chart that does not exist is reported as such.
  CIniDovraData chart(kRecordToFill);
  const int readCode = m.IniDovraTable().GetByID(id, chart);
  if (readCode == CTableBase::ERR_RECORD_NOT_FOUND) return ctx.SetResult(readCode);
  if (linked) link->ReloadSettings();
  const int code = m.IniDovraTable().Delete(id);
  if (code != 0) return ctx.SetResult(code);
  ctx.SetResult(readCode);
  if (readCode != 0 || !linked || !link->IsLinked()) return;
  PostAfterStore(
      ctx, [link, chart, name] { return link->UpdateIniDovra(chart, IFeeLink::kDelete, name); },
      FormatStdString("[DOV_SvrDataManager::ResponseProc] ▲ ヨルベ帳連携 初診カルテ削除 ヨルベ帳登録失敗 (%d, %s)\n",
                      id, name.c_str()));
}

void OnIniGetById(DOV_SvrDataManager& m, CVerbContext& ctx) {
  CIniDovraData chart(kRecordToFill);
  const int code = m.IniDovraTable().GetByID(ctx.IntArg(1), chart);
  ctx.SetResult(code, code == 0 ? BodyRecord(chart) : std::string());
}

void TraceIniCount(int code, std::size_t n) {
  if (code == 0) WriteTrace("[DOV_SvrDataManager::ResponseProc] ○ 初診カルテ件数 size = %d\n", static_cast<int>(n));
}

void OnIniGetList(DOV_SvrDataManager& m, CVerbContext& ctx) {
  std::vector<CIniDovraData> charts;
  const int code = m.IniDovraTable().GetList(NumberListArgument(ctx.Arg(1)), OrderArgument(ctx, 2), charts);
  TraceIniCount(code, charts.size());
  ctx.SetResult(code, ListBody(code, charts));
}

void OnIniGetAll(DOV_SvrDataManager& m, CVerbContext& ctx) {
  std::vector<CIniDovraData> charts;
  const int code = m.IniDovraTable().GetByPerson(ctx.IntArg(1), OrderArgument(ctx, 2), charts);
  TraceIniCount(code, charts.size());
  ctx.SetResult(code, ListBody(code, charts));
}

// ---- return-visit charts ----

int PatientOf(const CDovraData& chart) {
  const DataItem* item = chart.Find("顧客ID");
  return item ? item->GetInt() : 0;
}

void OnReAdd(DOV_SvrDataManager& m, CVerbContext& ctx) {
  const std::string name = ctx.Arg(1);
  CDovraData chart;
  LoadRecordImage(BlockFirstSegment(ctx.Block()), chart);
  int id = -1;
  const int code = m.DovraTable().AddWithID(chart, &id);
  if (code != 0) return ctx.SetResult(code);
  ctx.SetResult(0, BodyNumber(id));
  if (IFeeLink* link = LinkForWrite(m, ctx)) {
    SetChartId(chart, id);
    PostAfterStore(
        ctx, [link, chart, name] { return link->UpdateReDovra(chart, IFeeLink::kAdd, PatientOf(chart), name); },
        FormatStdString("[DOV_SvrDataManager::ResponseProc] ▲ ヨルベ帳連携 再診カルテ追加 ヨルベ帳登録失敗 (%d, %s)\n",
                        id, name.c_str()));
  }
}

void OnReUpdate(DOV_SvrDataManager& m, CVerbContext& ctx) {
  const std::string name = ctx.Arg(2);
  CDovraData chart;
  LoadRecordImage(BlockFirstSegment(ctx.Block()), chart);
  const int code = m.DovraTable().Update(chart);
  if (code != 0) return ctx.SetResult(code);
  ctx.SetResult(0);
  if (IFeeLink* link = LinkForWrite(m, ctx)) {
    const int patient = PatientOf(chart);
    PostAfterStore(
        ctx, [link, chart, name, patient] { return link->UpdateReDovra(chart, IFeeLink::kUpdate, patient, name); },
        FormatStdString("[DOV_SvrDataManager::ResponseProc] ▲ ヨルベ帳連携 再診カルテ更新 ヨルベ帳登録失敗 (%d, %s)\n",
                        patient, name.c_str()));
  }
}

void OnReDelete(DOV_SvrDataManager& m, CVerbContext& ctx) {
  const int id = ctx.IntArg(1);
  const std::string name = ctx.HasArg(2) ? ctx.Arg(2) : std::string();
  IFeeLink* link = m.FeeLink();
  // The chart is read only for the cash book: its entries are found by its
  // fees after it is gone. Without the link a chart that is not there is
  // simply not deleted, as the base's delete by ID has it.
  const bool linked = link && ctx.IsAdmin() && link->IsLinked();
  CDovraData chart;
  int readCode = 0;
  if (linked) {
    link->ReloadSettings();
    readCode = m.DovraTable().GetByID(id, chart);
  }
  // One row only: the base's delete by ID.
  const int code = m.DovraTable().CTableBase::Delete(id);
  if (code != 0) return ctx.SetResult(code);
  // With the link on, a chart that could not be read is reported (the cash
  // book could not be told which entries to remove); the deletion has run.
  ctx.SetResult(readCode);
  if (readCode != 0 || !linked || !link->IsLinked()) return;
  PostAfterStore(
      ctx, [link, chart, name] { return link->UpdateReDovra(chart, IFeeLink::kDelete, PatientOf(chart), name); },
      FormatStdString(
          "[DOV_SvrDataManager::ResponseProc] ▲ ヨルベ帳連携 再診カルテ削除 ヨルベ帳登録失敗 (ID = %d, %s)\n", id,
          name.c_str()));
}

void OnReGetById(DOV_SvrDataManager& m, CVerbContext& ctx) {
  CDovraData chart(kRecordToFill);
  const int code = m.DovraTable().GetByID(ctx.IntArg(1), chart);
  ctx.SetResult(code, code == 0 ? BodyRecord(chart) : std::string());
}

void TraceReCount(int code, std::size_t n) {
  if (code == 0) WriteTrace("[DOV_SvrDataManager::ResponseProc] ○ 再診カルテ件数 size = %d\n", static_cast<int>(n));
}

void OnReGetList(DOV_SvrDataManager& m, CVerbContext& ctx) {
  std::vector<CDovraData> charts;
  const int code = m.DovraTable().GetList(NumberListArgument(ctx.Arg(1)), OrderArgument(ctx, 2), charts);
  TraceReCount(code, charts.size());
  ctx.SetResult(code, ListBody(code, charts));
}

void OnReGetAll(DOV_SvrDataManager& m, CVerbContext& ctx) {
  std::vector<CDovraData> charts;
  const int code = m.DovraTable().GetByIniDovra(ctx.IntArg(1), OrderArgument(ctx, 2), charts);
  TraceReCount(code, charts.size());
  ctx.SetResult(code, ListBody(code, charts));
}

void OnGetByDate(DOV_SvrDataManager& m, CVerbContext& ctx) {
  std::vector<CDovraData> charts;
  // The visits always come in 診療日 order; order tokens behind the dates are not used.
  const int code = m.DovraTable().GetByDate(ctx.IntArg(1), ctx.Arg(2), ctx.Arg(3), std::string(), charts);
  if (code == 0)
    WriteTrace("[DOV_SvrDataManager::ResponseProc] ○ カルテ件数 size = %d\n", static_cast<int>(charts.size()));
  ctx.SetResult(code, ListBody(code, charts));
}

}  // namespace

void RegisterChartVerbs(DOV_SvrDataManager& m, CVerbTable& verbs) {
  verbs.Add("INIDOV.ADD", [&m](CVerbContext& ctx) { OnIniAdd(m, ctx); });
  verbs.Add("INIDOV.UPD", [&m](CVerbContext& ctx) { OnIniUpdate(m, ctx); });
  verbs.Add("INIDOV.DEL", [&m](CVerbContext& ctx) { OnIniDelete(m, ctx); });
  verbs.Add("INIDOV.GETBYID", [&m](CVerbContext& ctx) { OnIniGetById(m, ctx); });
  verbs.Add("INIDOV.GETLIST", [&m](CVerbContext& ctx) { OnIniGetList(m, ctx); });
  verbs.Add("INIDOV.GETALL", [&m](CVerbContext& ctx) { OnIniGetAll(m, ctx); });
  verbs.Add("REDOV.ADD", [&m](CVerbContext& ctx) { OnReAdd(m, ctx); });
  verbs.Add("REDOV.UPD", [&m](CVerbContext& ctx) { OnReUpdate(m, ctx); });
  verbs.Add("REDOV.DEL", [&m](CVerbContext& ctx) { OnReDelete(m, ctx); });
  verbs.Add("REDOV.GETBYID", [&m](CVerbContext& ctx) { OnReGetById(m, ctx); });
  verbs.Add("REDOV.GETLIST", [&m](CVerbContext& ctx) { OnReGetList(m, ctx); });
  verbs.Add("REDOV.GETALL", [&m](CVerbContext& ctx) { OnReGetAll(m, ctx); });
  verbs.Add("DOVRA.GETBYDATE", [&m](CVerbContext& ctx) { OnGetByDate(m, ctx); });
}
