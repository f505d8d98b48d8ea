/*
 * Registers with the document when built and leaves it when destroyed, so the document must
 * outlive the view. In between it passes only colour changes to the base form, and speaks its text
 * whenever it gains the focus.
 */
#include "NullView.h"

#include "DovraDoc.h"
#include "DovraIds.h"
#include "ScreenSupport.h"

CNullView::CNullView(CDovraDoc& document, QWidget* parent) : CZvFormViewBase(kTemplateId, parent), m_doc(document) {
  setAccessibleName(QString::fromUtf8(kFocusText));
  setFocusPolicy(Qt::StrongFocus);
  m_doc.AddView(this);
}

CNullView::~CNullView() { m_doc.RemoveView(this); }

void CNullView::OnUpdate(CZvView* sender, int hint, const HintPayload& payload) {
  // Only the colours concern an empty pane.
  if (hint == dovra::ID_COLOR_CHANGED) CZvFormViewBase::OnUpdate(sender, hint, payload);
}

void CNullView::focusInEvent(QFocusEvent* event) {
  CZvFormViewBase::focusInEvent(event);
  ZvSpeakFocus(kFocusText);
}
