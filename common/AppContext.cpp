/*
 * Keeps the process-wide context in an atomic pointer that starts at a static default object and
 * returns to it on null.
 */
#include "AppContext.h"

#include <atomic>

namespace {
IAppContext g_defaultContext;
std::atomic<IAppContext*> g_context{&g_defaultContext};
}  // namespace

std::string IAppContext::GetErrorText(int code) {
  if (code == 0) return std::string();
  return "コード " + std::to_string(code) + " のエラーが発生しました。";
}

IAppContext& AppContext() { return *g_context.load(); }

void SetAppContext(IAppContext* context) { g_context.store(context ? context : &g_defaultContext); }
