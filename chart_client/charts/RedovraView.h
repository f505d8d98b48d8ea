// The return-visit chart view (再診カルテ): a visit of one first-visit chart,
// in the data pane or in a window of its own.
#pragma once

#include "ChartViewBase.h"

class CRedovraView : public CChartViewBase {
 public:
  static constexpr unsigned kTemplateId = 149;

  CRedovraView(CDovraDoc& document, IChartViewHost& host, QWidget* parent = nullptr)
      : CChartViewBase(ChartFormModel::kReturnVisit, kTemplateId, document, host, parent) {}
  CRedovraView(CDovraDoc& document, std::unique_ptr<IChartViewHost> host, QWidget* parent = nullptr)
      : CChartViewBase(ChartFormModel::kReturnVisit, kTemplateId, document, std::move(host), parent) {}

  void ShowRecord(const CPerson& person, const CIniDovraData& firstVisit, const CDovraData& chart) {
    CChartViewBase::ShowRecord(person, &firstVisit, chart);
  }
  void StartNewRecord(const CPerson& person, const CIniDovraData& firstVisit, int templateId) {
    CChartViewBase::StartNewRecord(person, &firstVisit, templateId);
  }
  DataPaneView PaneKind() const override { return DataPaneView::kReDovra; }
};
