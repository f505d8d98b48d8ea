/*
 * Stands in as a page without data that can take the focus and then speaks its fixed text.
 */
#include "NullView.h"

#include "ScreenSupport.h"
#include "ZezidiruIds.h"

CNullView::CNullView(CZvDocument& document, QWidget* parent) : CZvFormViewBase(kTemplateId, parent), m_doc(document) {
  setAccessibleName(QString::fromUtf8(kFocusText));
  setFocusPolicy(Qt::StrongFocus);
  // The document holds this view from here until the destructor removes it, so the document must
  // outlive the view.
  m_doc.AddView(this);
}

CNullView::~CNullView() { m_doc.RemoveView(this); }

int CNullView::ViewId() const { return zezidiru::kNullViewId; }

void CNullView::OnUpdate(CZvView* sender, int hint, const HintPayload& payload) {
  // Only the colours concern an empty view.
  if (hint == zezidiru::kHintColours) RefreshColors();
  CZvFormViewBase::OnUpdate(sender, hint, payload);
}

void CNullView::focusInEvent(QFocusEvent* event) {
  CZvFormViewBase::focusInEvent(event);
  ZvSpeakFocus(kFocusText);
}
