// The search and summary verbs ("SRCH.") and the postal-code lookups
// ("YUBIN."). The search view checks every name the conditions bring.
#include <algorithm>
#include <memory>
#include <optional>

#include "ChartVerbs.h"
#include "PersonTreeElem.h"
#include "SearchConditions.h"
#include "SummaryInfo.h"
#include "SummaryResult.h"
#include "SummaryStorer.h"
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

// A summary under way: its steps share it.
struct SummaryRun {
  CSummaryInfo query;
  CSummaryResult result;
  CSearchView::SummaryMatrixRun matrix;
  std::vector<int> personIds;
  // The answer's body as it is stored.
  Archive image;
  std::optional<CSummaryStorer> storer;
};

// Patients read per step of a summary: a large practice's summary runs in
// many steps, and the other clients are served between them.
constexpr std::size_t kSummaryPersonsPerStep = 250;
// Records stored into the answer per step.
constexpr std::size_t kSummaryRecordsPerStep = 500;

// Stores the answer's body a part per step. The steps read nothing from the
// database, so none gives way to a lock and runs again.
void StoreSummary(CVerbContext& ctx, const std::shared_ptr<SummaryRun>& run) {
  if (!run->storer->StoreSome(run->image, kSummaryRecordsPerStep)) {
    ctx.Then([run](CVerbContext& next) { StoreSummary(next, run); });
    return;
  }
  ctx.SetResult(0, TakeCounted(run->image));
}

void FinishSummary(DOV_SvrDataManager& m, CVerbContext& ctx, const std::shared_ptr<SummaryRun>& run) {
  m.SearchView().FinishSummary(run->query, run->result);
  WriteTrace("[DOV_SvrDataManager::ResponseProc] ○ 集計件数 size = (%d, %d)\n", run->result.nRows,
             run->result.nCols);
  BeginCounted(run->image);
  run->storer.emplace(run->result);
  ctx.Then([run](CVerbContext& next) { StoreSummary(next, run); });
}

// Reads the patients from first on; each step's part is its own, so a step
// run again reads the same patients again.
void ReadSummaryPersons(DOV_SvrDataManager& m, CVerbContext& ctx, const std::shared_ptr<SummaryRun>& run,
                        std::size_t first) {
  const std::size_t end = std::min(run->personIds.size(), first + kSummaryPersonsPerStep);
  m.SearchView().ReadSummaryPersons(
      std::vector<int>(run->personIds.begin() + static_cast<std::ptrdiff_t>(first),
                       run->personIds.begin() + static_cast<std::ptrdiff_t>(end)),
      run->result);
  if (end < run->personIds.size()) {
    ctx.Then([&m, run, end](CVerbContext& next) { ReadSummaryPersons(m, next, run, end); });
    return;
  }
  FinishSummary(m, ctx, run);
}

// After the matrix, the patients its rows name.
void EndSummaryMatrix(DOV_SvrDataManager& m, CVerbContext& ctx, const std::shared_ptr<SummaryRun>& run) {
  const int code = m.SearchView().EndSummaryMatrix(run->query, run->matrix, run->result);
  if (code != 0) return ctx.SetResult(code);
  run->personIds = CSearchView::SummaryPersonIds(run->query, run->result);
  if (run->personIds.empty()) return FinishSummary(m, ctx, run);
  ctx.Then([&m, run](CVerbContext& next) { ReadSummaryPersons(m, next, run, 0); });
}

// One part of the matrix's patients per step; a step run again reads its
// part again in place of what it read.
void ReadSummaryMatrix(DOV_SvrDataManager& m, CVerbContext& ctx, const std::shared_ptr<SummaryRun>& run,
                       std::size_t part) {
  const int code = m.SearchView().ReadSummaryMatrixPart(run->matrix, part);
  if (code != 0) return ctx.SetResult(code);
  if (part + 1 < run->matrix.PartCount()) {
    ctx.Then([&m, run, part](CVerbContext& next) { ReadSummaryMatrix(m, next, run, part + 1); });
    return;
  }
  EndSummaryMatrix(m, ctx, run);
}

// The years the matrix's columns span, a part of the visits per step; then
// the matrix.
void ReadSummaryYears(DOV_SvrDataManager& m, CVerbContext& ctx, const std::shared_ptr<SummaryRun>& run) {
  const int code = m.SearchView().ReadSummaryYearsPart(run->matrix, run->result);
  if (code != 0) return ctx.SetResult(code);
  if (!run->matrix.yearsRead) {
    ctx.Then([&m, run](CVerbContext& next) { ReadSummaryYears(m, next, run); });
    return;
  }
  if (run->matrix.PartCount() == 0) return EndSummaryMatrix(m, ctx, run);
  ctx.Then([&m, run](CVerbContext& next) { ReadSummaryMatrix(m, next, run, 0); });
}

void OnSummary(DOV_SvrDataManager& m, CVerbContext& ctx) {
  auto run = std::make_shared<SummaryRun>();
  CSummaryInfo& query = run->query;
  std::string infoImage, conditionsImage;
  BlockTwoParts(ctx.Block(), infoImage, conditionsImage);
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
  const int code = m.SearchView().BeginSummaryMatrix(query, conditions, run->matrix, run->result);
  if (code != 0) return ctx.SetResult(code);
  if (query.infoKind == 0) return EndSummaryMatrix(m, ctx, run);
  ctx.Then([&m, run](CVerbContext& next) { ReadSummaryYears(m, next, run); });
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
