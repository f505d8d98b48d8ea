// What the appointment verbs share: arguments read by position, where a word
// the request does not have reads as empty (and as the number 0).
#pragma once

#include <string>

#include "SCH_SvrDataManager.h"
#include "TextHelpers.h"
#include "VerbTable.h"

namespace planverbs {

inline std::string Word(const CVerbContext& ctx, std::size_t i) {
  return ctx.HasArg(i) ? ctx.Arg(i) : std::string();
}
inline int Number(const CVerbContext& ctx, std::size_t i) { return LeadingInt(Word(ctx, i)); }
// The whole command text, for the traces.
inline std::string CommandText(const CVerbContext& ctx) {
  std::string text;
  for (const std::string& token : ctx.Tokens()) text += (text.empty() ? "" : " ") + token;
  return text;
}

// The appointment and closed-day verbs need the appointment database: false
// (answered NG 6) while it is not open.
inline bool NeedAppointDatabase(SCH_SvrDataManager& m, CVerbContext& ctx) {
  if (m.IsConnected()) return true;
  ctx.Fail(CServerDataManager::kErrNotConnected);
  return false;
}

}  // namespace planverbs
