#include "SummaryCommands.h"

#include <QApplication>

#include "ChildFrame.h"
#include "DovraApp.h"
#include "DovraIds.h"
#include "DovraSearchDlg.h"
#include "DovraSummaryView.h"
#include "MainWindow.h"
#include "MessageBoxService.h"
#include "RecordFrames.h"
#include "TemplateCatalog.h"

CDovraSummaryView* FindSummaryView(CDovraDoc& document) {
  for (CZvView* view : document.Views())
    if (auto* summary = dynamic_cast<CDovraSummaryView*>(view)) return summary;
  return nullptr;
}

void RunConditionSearch(CDovraApp& app, IMainWindow& frame) {
  CDovraDoc* doc = app.Document();
  if (!doc) return;
  CTemplateRequestCatalog catalog(doc->Template());
  CDovraSearchDlg dlg(catalog, app.Ini(), frame.Widget());
  dlg.mode = CDovraSearchModel::kDataSearchMode;
  if (dlg.DoModal() != IDOK) return;
  doc->OnConditionSearch(dlg.conditions);
}

void RunSummary(CDovraApp& app, IMainWindow& frame) {
  CDovraDoc* doc = app.Document();
  if (!doc) return;
  if (CDovraSummaryView* open = FindSummaryView(*doc)) {
    open->StartSummary(0, CSearchConditions());
    return;
  }
  QWidget* from = QApplication::focusWidget();  // before the dialog takes the keyboard
  CTemplateRequestCatalog catalog(doc->Template());
  CDovraSearchDlg dlg(catalog, app.Ini(), frame.Widget());
  dlg.mode = CDovraSearchModel::kSummaryMode;
  if (dlg.DoModal() != IDOK) return;
  auto* view = new CDovraSummaryView(*doc, app.Ini(), app);
  // Enter on a patient's or a first-visit chart's row opens that record in
  // a window of its own, which gives the keyboard back to the row when it
  // closes.
  view->openRecord = [&app, &frame](int kind, int id) {
    OpenReturningFocus([&] { return kind == 1 ? OpenPersonalView(app, frame, id) : OpenInidovraView(app, frame, id); });
  };
  // The frame owns the view; it shows once the first answer is in, and
  // closed, it gives the keyboard back to where the command was given.
  frame.OpenViewFrame(view, false)->SetReturnFocus(from);
  view->StartSummary(1, dlg.conditions);
}
