// The search and summary verbs ("SRCH.") and the postal-code lookups
// ("YUBIN."). The search view checks every name the conditions bring.
#include "ChartVerbs.h"
#include "PersonTreeElem.h"
#include "SearchConditions.h"
#include "SummaryInfo.h"
#include "SummaryResult.h"
#include "TableErrors.h"
#include "TemplateTable.h"
#include "Trace.h"

namespace {

void OnSearchList(DOV_SvrDataManager& m, CVerbContext& ctx) {
  const std::string order = OrderArgument(ctx, 1);
  CSearchConditions conditions;
  LoadRecordImage(BlockWhole(ctx.Block()), conditions);
  std::vector<CPersonTreeElem> elements;
  const int code = m.SearchView().GetSearchList(conditions, order, elements);
  if (code == 0)
    WriteTrace("[DOV_SvrDataManager::ResponseProc] ○ 検索件数 size = %d\n", static_cast<int>(elements.size()));
  ctx.SetResult(code, code == 0 ? BodyList(elements) : std::string());
}

// Whether a template of that name is stored (its own table is named after it).
bool IsStoredTemplateName(DOV_SvrDataManager& m, const std::string& name) {
  CRecordset rs = m.Connection().Execute(
      "SELECT COUNT(*) FROM " + QuoteSqlIdent(CTemplateTable::kTableName) + " WHERE \"名称\" = ?1", {name});
  return !rs.IsEOF() && rs.GetInt64(0) > 0;
}

void OnSummary(DOV_SvrDataManager& m, CVerbContext& ctx) {
  std::string infoImage, conditionsImage;
  BlockTwoParts(ctx.Block(), infoImage, conditionsImage);
  CSummaryInfo query;
  LoadRecordImage(infoImage, query);
  CSearchConditions conditions;
  LoadRecordImage(conditionsImage, conditions);
  if (!query.sTemplate.empty()) {
    if (!IsStoredTemplateName(m, query.sTemplate)) {
      WriteTrace("[DOV_SvrDataManager::ResponseProc] ▲ 集計 雛型なし <%s>\n", query.sTemplate.c_str());
      return ctx.SetResult(kErrSearchFailed);
    }
    // The summary statements take it as a table name.
    query.sTemplate = "[" + query.sTemplate + "]";
  }
  CSummaryResult result;
  const int code = m.SearchView().GetSummary(query, conditions, result);
  if (code == 0)
    WriteTrace("[DOV_SvrDataManager::ResponseProc] ○ 集計件数 size = (%d, %d)\n", result.nRows, result.nCols);
  ctx.SetResult(code, code == 0 ? BodyRecord(result) : std::string());
}

void OnYubin(DOV_SvrDataManager& m, CVerbContext& ctx, bool fromCode) {
  std::vector<std::string> codes, addresses;
  const std::string& key = ctx.Arg(1);
  const int code = fromCode ? m.YubinTable().NumberToAddr(key, codes, addresses)
                            : m.YubinTable().AddrToNumber(key, codes, addresses);
  ctx.SetResult(code, code == 0 ? BodyCounted(SerializeYubinResult(codes, addresses)) : std::string());
}

}  // namespace

void RegisterSearchVerbs(DOV_SvrDataManager& m, CVerbTable& verbs) {
  verbs.Add("SRCH.LIST", [&m](CVerbContext& ctx) { OnSearchList(m, ctx); });
  verbs.Add("SRCH.SUMMARY", [&m](CVerbContext& ctx) { OnSummary(m, ctx); });
  verbs.Add("YUBIN.GETADDR", [&m](CVerbContext& ctx) { OnYubin(m, ctx, true); });
  verbs.Add("YUBIN.GETNUMB", [&m](CVerbContext& ctx) { OnYubin(m, ctx, false); });
}
