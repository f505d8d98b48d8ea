// The empty view the frame shows while the client is not connected to the
// appointment server: nothing but the settings' colours.
#pragma once

#include "AppointView.h"
#include "ZvFormViewBase.h"

class CZvDocument;

class CNullView : public CZvFormViewBase, public IAppointView {
 public:
  static constexpr unsigned kTemplateId = 194;
  static constexpr const char* kFocusText = "カナリエ　表示データなし";

  explicit CNullView(CZvDocument& document, QWidget* parent = nullptr);
  ~CNullView() override;

  // IAppointView: no commands of its own.
  QWidget* Widget() override { return this; }
  int ViewId() const override;
  void Refresh(bool) override {}
  bool UpdateCommand(unsigned, CommandUi&) override { return false; }
  void RunCommand(unsigned) override {}

  void OnUpdate(CZvView* sender, int hint, const HintPayload& payload) override;

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  CZvDocument& m_doc;
};
