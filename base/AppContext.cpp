/*
 * Keeps one process-wide pointer to the current context, at first a built-in default, and sends
 * each message box through that context's service, so replacing the context redirects them all.
 */
#include "AppContext.h"

#include "MessageBoxService.h"

#include <atomic>

namespace {
IAppContext g_defaultContext;
// Starts at the default and is never set to null, so AppContext() can dereference it unchecked.
std::atomic<IAppContext*> g_context{&g_defaultContext};
}  // namespace

IAppContext::IAppContext() = default;
IAppContext::~IAppContext() = default;

std::string IAppContext::GetErrorText(int code) {
  if (code == 0) return std::string();
  return "コード " + std::to_string(code) + " のエラーが発生しました。";
}

CZvMessageBoxService& IAppContext::MessageBoxes() {
  // Made here, not in the constructor, where a derived class's MakeMessageBoxes would not yet be
  // called.
  if (!m_messageBoxes) m_messageBoxes = MakeMessageBoxes();
  return *m_messageBoxes;
}

std::unique_ptr<CZvMessageBoxService> IAppContext::MakeMessageBoxes() {
  return std::make_unique<CZvMessageBoxService>();
}

int IAppContext::ShowMessage(const std::string& text, const std::string& caption, unsigned type) {
  return MessageBoxes().Show(nullptr, text, caption, type);
}

IAppContext& AppContext() { return *g_context.load(); }

void SetAppContext(IAppContext* context) { g_context.store(context ? context : &g_defaultContext); }

int ZvMessageBox(QWidget* parent, const std::string& text, const std::string& caption, unsigned type) {
  return AppContext().MessageBoxes().Show(parent, text, caption, type);
}
