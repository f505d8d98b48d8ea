#include "TextView.h"

#include "PaneLook.h"
#include "ScreenSupport.h"

#include <QTextCursor>

namespace {
constexpr int kCaretWidth = 3;
}  // namespace

CTextView::CTextView(CZvDocument& document, QWidget* parent) : QPlainTextEdit(parent), m_document(document) {
  setReadOnly(true);
  // Read-only, but with a caret the keys move and a selection to copy.
  setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setCursorWidth(kCaretWidth);
  setTabChangesFocus(false);
  setAccessibleName(QStringLiteral("本文"));
  m_document.AddView(this);
}

CTextView::~CTextView() {
  m_document.RemoveView(this);
  ZvStopRead();
}

void CTextView::OnInitialUpdate() {
  ApplyPaneLook(this);
}

void CTextView::OnUpdate(CZvView* sender, int hint, const HintPayload& payload) {
  if (!sender || sender == this || hint < 0) return;
  if (const auto* text = std::get_if<std::string>(&payload)) setPlainText(CTextViewModel::DisplayText(*text));
}

void CTextView::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  // Arriving in the pane is a focus reading: a screen reader that reads the
  // focus reads the pane itself, and the text is not heard twice.
  ZvSpeakFocus(toPlainText().toStdString());
}

TextSelection CTextView::Selection() const {
  const QTextCursor cursor = textCursor();
  return {cursor.selectionStart(), cursor.selectionEnd()};
}

void CTextView::SetSelection(int start, int length) {
  QTextCursor cursor = textCursor();
  cursor.setPosition(start);
  cursor.setPosition(start + length, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

void CTextView::Read(const QString& text) {
  ZvStopRead();
  ZvSpeak(text.toStdString());
}

void CTextView::ReadAll() { Read(toPlainText()); }

void CTextView::ReadToCursor() { Read(CTextViewModel::ToCursor(toPlainText(), Selection())); }

void CTextView::ReadFromCursor() { Read(CTextViewModel::FromCursor(toPlainText(), Selection())); }
