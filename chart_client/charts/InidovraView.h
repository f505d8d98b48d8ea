// The first-visit chart view (初診カルテ): the data pane for a selected
// first-visit chart, or a window of its own for one chart.
#pragma once

#include "ChartViewBase.h"

class CInidovraView : public CChartViewBase {
 public:
  static constexpr unsigned kTemplateId = 148;

  CInidovraView(CDovraDoc& document, IChartViewHost& host, QWidget* parent = nullptr)
      : CChartViewBase(ChartFormModel::kFirstVisit, kTemplateId, document, host, parent) {}
  CInidovraView(CDovraDoc& document, std::unique_ptr<IChartViewHost> host, QWidget* parent = nullptr)
      : CChartViewBase(ChartFormModel::kFirstVisit, kTemplateId, document, std::move(host), parent) {}

  void ShowRecord(const CPerson& person, const CIniDovraData& chart) {
    CChartViewBase::ShowRecord(person, nullptr, chart);
  }
  void StartNewRecord(const CPerson& person, int templateId) {
    CChartViewBase::StartNewRecord(person, nullptr, templateId);
  }
  DataPaneView PaneKind() const override { return DataPaneView::kIniDovra; }
};
