/*
 * Opens stored records in frames of their own, at most one search and one fetch per call. The open
 * functions first look through the document's views for a window already on that record and bring
 * it forward; otherwise they fetch the record, open a frame that owns the new view, and fill it.
 * OpenReturningFocus wraps such a call to remember where the keyboard was.
 */
#include "RecordFrames.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <cstdlib>
#include <memory>

#include "ChildFrame.h"
#include "DovraApp.h"
#include "DovraChartHost.h"
#include "InidovraView.h"
#include "MainWindow.h"
#include "PersonalView.h"

namespace {

// The ID is held as text; a record without one gives 0, which matches no request because callers
// turn away IDs of 0 or less.
int RecordId(const CDovraDataBase& record) { return std::atoi(record.ItemText("ID").c_str()); }

void BringForward(QWidget* view) {
  if (auto* frame = qobject_cast<QMdiSubWindow*>(view->parentWidget())) {
    frame->show();
    if (QMdiArea* area = frame->mdiArea()) area->setActiveSubWindow(frame);
  }
  view->setFocus(Qt::OtherFocusReason);
}

// The match is tried only on views of the wanted type, and the first hit in the document's order
// is returned.
template <typename View, typename Match>
View* FindOwnWindow(CDovraDoc& document, Match match) {
  for (CZvView* each : document.Views())
    if (auto* view = dynamic_cast<View*>(each); view && match(*view)) return view;
  return nullptr;
}

}  // namespace

void ShowPersonalFrame(CDovraApp& app, IMainWindow& frame, const CPerson& person, const std::string& label) {
  CDovraDoc* doc = app.Document();
  if (!doc) return;
  auto* view = new CPersonalView(app, *doc);
  frame.OpenViewFrame(view, true);  // the frame owns the view
  view->ShowRecord(person, true, label);
}

bool OpenPersonalView(CDovraApp& app, IMainWindow& frame, int personId) {
  CDovraDoc* doc = app.Document();
  if (!doc || personId <= 0) return false;
  if (auto* open = FindOwnWindow<CPersonalView>(*doc, [personId](const CPersonalView& view) {
        // OwnFrame leaves out a form standing in the data pane, which may show the same patient.
        return view.OwnFrame() && RecordId(view.Model().record) == personId;
      })) {
    BringForward(open);
    return true;
  }
  CPerson person;
  if (const int result = doc->Person().GetById(personId, person); result != 0) {
    app.Message(app.GetErrorText(result));
    return false;
  }
  ShowPersonalFrame(app, frame, person);
  return true;
}

bool OpenInidovraView(CDovraApp& app, IMainWindow& frame, int chartId) {
  CDovraDoc* doc = app.Document();
  if (!doc || chartId <= 0) return false;
  if (auto* open = FindOwnWindow<CInidovraView>(*doc, [chartId](const CInidovraView& view) {
        return view.IsOwnWindow() && RecordId(view.Model().IniChart()) == chartId;
      })) {
    BringForward(open);
    return true;
  }
  CIniDovraData chart;
  CPerson person;
  int result = doc->IniDovra().GetById(chartId, chart);
  // The patient is found through the chart's own customer number, so the chart has to be fetched
  // first.
  if (result == 0) result = doc->Person().GetById(std::atoi(chart.ItemText("顧客ID").c_str()), person);
  if (result != 0) {
    app.Message(app.GetErrorText(result));
    return false;
  }
  auto* view = new CInidovraView(*doc, std::make_unique<CDovraChartHost>(app, *doc));
  // The frame owns the view; it comes up once the form is filled.
  CChildFrame* child = frame.OpenViewFrame(view, false);
  view->ShowRecord(person, chart);
  child->show();
  BringForward(view);
  return true;
}

// The focus is read before open runs, since opening a window moves it. Afterwards the walk up from
// the new focus finds the frame that must give it back.
bool OpenReturningFocus(const std::function<bool()>& open) {
  QWidget* from = QApplication::focusWidget();
  if (!open()) return false;
  if (!from) return true;
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (auto* child = dynamic_cast<CChildFrame*>(w)) {
      // A control inside the frame itself is no place to return to, as it goes away with the
      // frame.
      if (!child->isAncestorOf(from)) child->SetReturnFocus(from);
      break;
    }
  return true;
}
