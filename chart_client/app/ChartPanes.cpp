#include "ChartPanes.h"

#include <QMdiArea>
#include <QPointer>

#include <memory>
#include <vector>

#include "ChildFrame.h"
#include "DovraApp.h"
#include "DovraChartHost.h"
#include "DovraIds.h"
#include "InidovraView.h"
#include "MainWindow.h"
#include "ReceiptDocData.h"
#include "RedovraView.h"
#include "SelectTemplateDlg.h"
#include "SplitFrame.h"
#include "Template.h"
#include "Trace.h"

using namespace dovra;

namespace {

template <class View>
CSplitFrame::ViewFactory Factory(CDovraApp& app) {
  return [&app](CDovraDoc& doc) -> QWidget* { return new View(doc, std::make_unique<CDovraChartHost>(app, doc)); };
}

// Puts the chart view of the selected kind into the data pane when it holds
// another view, then hands it the selection (a view added during a round of
// hints is not called in that round).
class ChartPaneSwitch : public QObject, public CZvView {
 public:
  ChartPaneSwitch(CDovraApp& app, CDovraDoc& doc, CSplitFrame* frame)
      : QObject(frame), m_app(app), m_doc(doc), m_frame(frame) {
    m_doc.AddView(this);
  }
  ~ChartPaneSwitch() override { m_doc.RemoveView(this); }
  void OnUpdate(CZvView* sender, int hint, const HintPayload& payload) override {
    if (!m_frame || (hint != ID_INIDOVRA_SELECTED && hint != ID_REDOVRA_SELECTED)) return;
    const bool first = hint == ID_INIDOVRA_SELECTED;
    const DataPaneView kind = first ? DataPaneView::kIniDovra : DataPaneView::kReDovra;
    if (m_frame->DataPaneKind() == kind) return;
    const bool made = first ? m_frame->SwitchViewInSplitter(CSplitFrame::kDataColumn, typeid(CInidovraView),
                                                            Factory<CInidovraView>(m_app))
                            : m_frame->SwitchViewInSplitter(CSplitFrame::kDataColumn, typeid(CRedovraView),
                                                            Factory<CRedovraView>(m_app));
    if (!made) return;
    if (auto* view = dynamic_cast<CChartViewBase*>(m_frame->DataPane())) view->OnUpdate(sender, hint, payload);
  }

 private:
  CDovraApp& m_app;
  CDovraDoc& m_doc;
  QPointer<CSplitFrame> m_frame;
};

// Brings the chart's frame up maximized and empty, before the view is filled
// and takes the focus. The area would otherwise maximize it on its own and
// first restore the maximized main frame, whose hiding for a moment moves the
// tree's focus into the data pane: that control would then be the one the
// main frame remembers, speaks, and gives the focus back to when the chart
// closes, rather than the tree node the user came from.
void ShowEmptyOverMainFrame(CChildFrame* child, QWidget* view) {
  QMdiArea* area = child->mdiArea();
  if (!area) return;
  view->hide();  // the frame comes up with no control to focus
  const bool kept = area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
  area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
  child->showMaximized();
  area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, kept);
}

void Activate(CChildFrame* child, QWidget* view) {
  // The frame gives the focus back to the view, not to its first field.
  view->setFocus(Qt::OtherFocusReason);
  child->show();
  if (QMdiArea* area = child->mdiArea()) area->setActiveSubWindow(child);
  view->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void InstallChartPanes(CDovraApp& app, CDovraDoc& doc, CSplitFrame* frame) {
  new ChartPaneSwitch(app, doc, frame);  // owned by the frame
  // A chart view's receipt command opens the receipt dialog on its records.
  doc.onOpenReceipt = [&app](const ReceiptDialogRequest& request) {
    ReceiptOpening opening;
    opening.returnVisit = request.kind == 1 ? 1 : 0;
    opening.iniDovra = request.firstVisit;
    opening.dovra = request.returnVisit;
    opening.patient = request.person;
    RunPrintReceiptDialog(app, opening, request.parent);
  };
}

bool OpenNewChart(CDovraApp& app, IMainWindow& frame, int kind) {
  CDovraDoc* doc = app.Document();
  if (!doc) return false;
  const int templateId =
      CSelectTemplateDlg::ChooseTemplate(*doc, kind == kKindIniDovra ? CTemplate::kIniDovra : CTemplate::kDovra, frame.Widget());
  if (templateId == 0) return false;
  const TreeNodeInfo selection = app.CurrentSelection();
  CPerson person;
  if (const int result = doc->Person().GetById(selection.personId, person); result != 0) {
    app.Message(app.GetErrorText(result));
    return false;
  }
  app.SetBusy(true);
  if (kind == kKindIniDovra) {
    auto* view = new CInidovraView(*doc, std::make_unique<CDovraChartHost>(app, *doc));
    // The frame owns the view; it comes up empty, the view once filled.
    CChildFrame* child = frame.OpenViewFrame(view, false);
    ShowEmptyOverMainFrame(child, view);
    view->StartNewRecord(person, templateId);
    Activate(child, view);
  } else {
    CIniDovraData firstVisit;
    if (const int result = doc->IniDovra().GetById(selection.iniDovraId, firstVisit); result != 0) {
      app.SetBusy(false);
      app.Message(app.GetErrorText(result));
      return false;
    }
    auto* view = new CRedovraView(*doc, std::make_unique<CDovraChartHost>(app, *doc));
    CChildFrame* child = frame.OpenViewFrame(view, false);
    ShowEmptyOverMainFrame(child, view);
    view->StartNewRecord(person, firstVisit, templateId);
    Activate(child, view);
  }
  app.SetBusy(false);
  return true;
}
