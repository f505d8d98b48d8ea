#include "MonthView.h"

#include <QFocusEvent>

#include <algorithm>
#include <QVBoxLayout>

#include "AppointViewHost.h"
#include "ScreenSupport.h"
#include "VoiceReader.h"
#include "ZezidiruDoc.h"
#include "ZezidiruIds.h"

namespace {
void Speak(const std::string& text, int how) {
  CVoiceReader* voice = ZvVoice();
  if (!voice) return;
  if (how == CMonthViewModel::kQueuedSpeech) voice->ReadText(text, 0, 1);
  else voice->ReadFocus(text, 1, 0);
}
}  // namespace

CZezidiruView::CZezidiruView(IAppointViewHost& host, IMonthCalendar& model, QWidget* calendar, QWidget* parent)
    : CZvFormViewBase(kTemplateId, parent), m_host(host), m_model(host, model, &Speak), m_calendar(calendar) {
  setAccessibleName(QString::fromUtf8(CMonthViewModel::kViewName));
  // The keyboard goes to the calendar, the view's one control.
  setFocusPolicy(Qt::NoFocus);
  setFocusProxy(calendar);
  auto* layout = new QVBoxLayout(Form());  // owned by the form
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(calendar);  // the form owns it from here
  // The scroll area's own scroll bars appear only when the calendar needs more room.
  setWidgetResizable(false);
  ApplyZoom();
  m_host.Document().AddView(this);
}

CZezidiruView::~CZezidiruView() { m_host.Document().RemoveView(this); }

int CZezidiruView::ViewId() const { return zezidiru::kMonthViewId; }

void CZezidiruView::Refresh(bool initial) {
  // The view's name first, then the day it shows; a reader that reads the
  // focus does not read it, as no control of the view bears it.
  if (CVoiceReader* voice = ZvVoice()) {
    if (voice->ReaderReadsFocus())
      voice->ReadText(CMonthViewModel::kViewName, 1, 1);
    else
      voice->ReadFocus(CMonthViewModel::kViewName, 1, 1);
  }
  if (m_calendar) m_calendar->setFocus(Qt::OtherFocusReason);
  m_model.OnRefresh(initial);
}

void CZezidiruView::OnUpdate(CZvView* sender, int hint, const HintPayload& payload) {
  if (hint == zezidiru::kHintColours) RefreshColors();
  CZvFormViewBase::OnUpdate(sender, hint, payload);
  if (hint == kHintZoomChanged) ApplyZoom();
  if (isVisible() || hint != zezidiru::kHintDateChanged) m_model.OnUpdate(hint);
}

void CZezidiruView::ZoomIn() {
  CZvFormViewBase::ZoomIn();
  ApplyZoom();
}

void CZezidiruView::ZoomOut() {
  CZvFormViewBase::ZoomOut();
  ApplyZoom();
}

void CZezidiruView::ApplyZoom() {
  const CZvSettingInfoBase* zoom = ZoomSettings();
  const int points = zoom && zoom->m_nCurrentSize > 0 ? zoom->m_nCurrentSize : 14;
  if (m_calendar) m_calendar->setFont(MakePointFont(std::string(), points));
  FitCalendar();
}

void CZezidiruView::FitCalendar() {
  if (!m_calendar) return;
  const int width = std::max(viewport()->width(), m_calendar->minimumSizeHint().width());
  Form()->resize(width, std::max(viewport()->height(), m_calendar->heightForWidth(width)));
}

void CZezidiruView::resizeEvent(QResizeEvent* event) {
  CZvFormViewBase::resizeEvent(event);
  FitCalendar();
}
