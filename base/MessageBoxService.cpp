/*
 * Answers message boxes and modal dialogs in two stages: a handler, when set, decides alone;
 * otherwise a virtual hook does, and the hooks here open no window. The box hook answers from the
 * same default-button table that callers can ask directly.
 */
#include "MessageBoxService.h"

CZvMessageBoxService::~CZvMessageBoxService() = default;

int CZvMessageBoxService::Show(QWidget* parent, const std::string& text, const std::string& caption,
                               unsigned type) {
  const MessageBoxRequest request{parent, text, caption, type};
  if (m_handler) return m_handler(request);
  return ShowBox(request);
}

int CZvMessageBoxService::RunModal(QDialog& dialog) {
  if (m_modalHandler) return m_modalHandler(dialog);
  return ExecModal(dialog);
}

CZvMessageBoxService::Handler CZvMessageBoxService::SetHandler(Handler handler) {
  // The moved-from member is overwritten on the next line, so the old handler lives on only in the
  // returned value.
  Handler previous = std::move(m_handler);
  m_handler = std::move(handler);
  return previous;
}

CZvMessageBoxService::ModalHandler CZvMessageBoxService::SetModalHandler(ModalHandler handler) {
  ModalHandler previous = std::move(m_modalHandler);
  m_modalHandler = std::move(handler);
  return previous;
}

int CZvMessageBoxService::DefaultAnswer(unsigned type) {
  // The mask drops the icon and default-button bits: 0x104 gives 0x4, the yes/no case, and its bit
  // 0x100 then picks IDNO.
  switch (type & mb::kButtonMask) {
    case mb::kOkCancel: return (type & mb::kDefButton2) ? IDCANCEL : IDOK;
    case mb::kYesNoCancel:
    case mb::kYesNo: return (type & mb::kDefButton2) ? IDNO : IDYES;
    default: return IDOK;
  }
}

int CZvMessageBoxService::ClosedAnswer(unsigned type) {
  switch (type & mb::kButtonMask) {
    case mb::kOkCancel:
    case mb::kYesNoCancel: return IDCANCEL;
    case mb::kYesNo: return IDNO;
    default: return IDOK;
  }
}

int CZvMessageBoxService::ShowBox(const MessageBoxRequest& request) { return DefaultAnswer(request.type); }

int CZvMessageBoxService::ExecModal(QDialog&) { return IDCANCEL; }
