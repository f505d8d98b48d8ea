// The empty view of the data pane: shown while no record is selected. It
// says so when it gets the focus and follows the colour settings.
#pragma once

#include "PaneView.h"
#include "ZvFormViewBase.h"

class CDovraDoc;

class CNullView : public CZvFormViewBase, public IPaneView {
 public:
  static constexpr unsigned kTemplateId = 197;
  static constexpr const char* kFocusText = "データビュー　データなし";

  explicit CNullView(CDovraDoc& document, QWidget* parent = nullptr);
  ~CNullView() override;

  void OnUpdate(CZvView* sender, int hint, const HintPayload& payload) override;
  DataPaneView PaneKind() const override { return DataPaneView::kNull; }

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  CDovraDoc& m_doc;
};
