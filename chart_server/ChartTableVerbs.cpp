// The handlers of the chart-table verbs, one file per family; a verb that
// is not added is answered "OK 0000" with no body.
#include "ByteImage.h"
#include "DataItem.h"
#include "ChartVerbs.h"

std::string OrderArgument(const CVerbContext& ctx, std::size_t i) {
  std::string order = ctx.Arg(i);
  if (ctx.HasArg(i + 1)) order += " " + ctx.Tokens()[i + 1];
  return order;
}

// Each piece is pushed before a missing comma ends the loop, so the result is never empty: "12,,7"
// gives 12, 0, 7, and an empty token gives a single 0.
std::vector<int> NumberListArgument(const std::string& token) {
  std::vector<int> numbers;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = token.find(',', start);
    numbers.push_back(LeadingInt(token.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) return numbers;
    start = comma + 1;
  }
}

std::string BodyIdList(const std::vector<int>& ids) {
  std::string body = IntToBytes(static_cast<int>(ids.size()));
  // Three IDs make 16 bytes, 4 for the count and 12 for the IDs; an empty list is the count alone.
  body.reserve(4 + ids.size() * 4);
  for (int id : ids) body += IntToBytes(id);
  return body;
}

void RegisterChartTableVerbs(DOV_SvrDataManager& manager, CVerbTable& verbs) {
  RegisterPersonVerbs(manager, verbs);
  RegisterChartVerbs(manager, verbs);
  RegisterTemplateVerbs(manager, verbs);
  RegisterClinicVerbs(manager, verbs);
  RegisterSearchVerbs(manager, verbs);
}
