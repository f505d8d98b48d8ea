// The day view: the appointments of the selected date in a grid, one row
// per appointment in time order and an empty row at the end. A thin layer on
// its model: the grid follows the model, keys and clicks go to it.
#pragma once

#include <QLabel>

#include <memory>

#include "AppointView.h"
#include "DayViewHost.h"
#include "DayViewModel.h"
#include "ZvFormViewBase.h"
#include "ZvVFlexGrid.h"

class CDayView : public CZvFormViewBase, public IAppointView, private IDayViewUi {
 public:
  static constexpr unsigned kTemplateId = 102;
  static constexpr int kIdGrid = 102;
  static constexpr int kIdCaption = 1021;
  // The grid keeps this far from the view's right and bottom edges.
  static constexpr int kMargin = 8;
  static constexpr const char* kGridName = "予約一覧";

  explicit CDayView(IDayViewHost& host, QWidget* parent = nullptr);
  // A view that owns its host.
  CDayView(std::unique_ptr<IDayViewHost> host, QWidget* parent);
  ~CDayView() override;

  // IAppointView
  QWidget* Widget() override { return this; }
  int ViewId() const override { return zezidiru::kDayViewId; }
  // The frame switched to the view (first: the view has just been made).
  void Refresh(bool initial) override { m_model.Refresh(initial); }
  bool UpdateCommand(unsigned command, CommandUi& ui) override;
  void RunCommand(unsigned command) override { OnCommand(command); }

  void MoveToDate(const OleDateTime& date) { m_model.MoveToDate(date); }
  bool IsCommandEnabled(unsigned command) { return m_model.IsEnabled(command); }
  // A command of the view; false when it is not the view's.
  bool OnCommand(unsigned command);
  // Says the view's name, as when it is activated.
  void OnActivateView() { m_model.OnActivate(); }

  void OnUpdate(CZvView* sender, int hint, const HintPayload& payload) override;
  bool PreTranslateKey(QKeyEvent* event) override;

  CDayViewModel& Model() { return m_model; }
  CZvVFlexGrid& Grid();
  QLabel& Caption() { return m_caption; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  class GridControl;

  // IDayViewUi
  int Message(const std::string& text, unsigned type) override;
  void GridRebuilt() override;
  void RowChanged(int row) override;
  void RowInserted(int row) override;
  void RowRemoved(int row) override;
  void CursorMoved() override;
  void FocusGrid() override;
  bool EscapeHeld() override { return m_bEscapeDown; }
  void Pause(int ms) override;

  bool GridKey(QKeyEvent* event);
  void SetRowTexts(int row);
  void ApplyColours(bool header);
  void PlaceGrid();
  // The grid's cursor into the model.
  void TakeCursor();
  // The keyboard back in the grid once a dialog of the view has closed.
  void RegainFocus();

  std::unique_ptr<IDayViewHost> m_ownHost;  // declared first: it outlives the model that uses it
  CDayViewModel m_model;
  QLabel m_caption;
  std::unique_ptr<GridControl> m_grid;
  bool m_bEscapeDown = false;
  bool m_bSyncing = false;
};
