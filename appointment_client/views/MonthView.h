// The month view: the calendar over the whole view, the closed-day menu's
// commands and the day spoken as the selection moves; a thin layer on
// CMonthViewModel. The frame gives it its calendar.
#pragma once

#include <QPointer>

#include "AppointView.h"
#include "MonthViewModel.h"
#include "ZvFormViewBase.h"

class IAppointViewHost;
class IMonthCalendar;

class CZezidiruView : public CZvFormViewBase, public IAppointView {
 public:
  static constexpr unsigned kTemplateId = 101;

  // calendar: the control that shows `model`; the view takes it over.
  CZezidiruView(IAppointViewHost& host, IMonthCalendar& model, QWidget* calendar, QWidget* parent = nullptr);
  ~CZezidiruView() override;

  // IAppointView
  QWidget* Widget() override { return this; }
  int ViewId() const override;
  void Refresh(bool initial) override;
  bool UpdateCommand(unsigned id, CommandUi& ui) override { return m_model.UpdateCommand(id, ui); }
  void RunCommand(unsigned id) override { m_model.RunCommand(id); }

  // CZvView
  void OnUpdate(CZvView* sender, int hint, const HintPayload& payload) override;
  void ZoomIn() override;
  void ZoomOut() override;

  CMonthViewModel& Model() { return m_model; }
  QWidget* Calendar() const { return m_calendar; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ApplyZoom();
  // The form is never smaller than the calendar needs: the view scrolls.
  void FitCalendar();

  IAppointViewHost& m_host;
  CMonthViewModel m_model;
  QPointer<QWidget> m_calendar;
};
