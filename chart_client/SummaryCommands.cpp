/*
 * Runs the condition search and the summary for the application's current document, and does
 * nothing when there is none. Both ask for conditions in the same dialog, set to a different mode,
 * and stop if it is cancelled. The search passes the conditions to the document, while the summary
 * passes them to a new view, unless one is already open.
 */
#include "SummaryCommands.h"

#include "ChildFrame.h"
#include "DovraApp.h"
#include "DovraIds.h"
#include "DovraSearchDlg.h"
#include "DovraSummaryView.h"
#include "LeftView.h"
#include "MainFrame.h"
#include "MessageBoxService.h"
#include "TemplateCatalog.h"
#include "TextHelpers.h"

#include <QMdiArea>
#include <QMdiSubWindow>

CDovraSummaryView* FindSummaryView(CDovraDoc& document) {
  // Gives the first summary view in the document's order, or null when it has none.
  for (CZvView* view : document.Views())
    if (auto* summary = dynamic_cast<CDovraSummaryView*>(view)) return summary;
  return nullptr;
}

void RunConditionSearch(CDovraApp& app, CMainFrame& frame) {
  CDovraDoc* doc = app.Document();
  if (!doc) return;
  // Declared before the dialog that is built on it, so it is destroyed after it.
  CTemplateRequestCatalog catalog(doc->Template());
  CDovraSearchDlg dlg(catalog, app.Ini(), &frame);
  dlg.mode = CDovraSearchModel::kDataSearchMode;
  if (dlg.DoModal() != IDOK) return;
  doc->OnConditionSearch(dlg.conditions);
}

void RunSummary(CDovraApp& app, CMainFrame& frame) {
  CDovraDoc* doc = app.Document();
  if (!doc) return;
  if (CDovraSummaryView* open = FindSummaryView(*doc)) {
    // An open view is started again with empty conditions and without the dialog, so this command
    // adds no second summary view.
    open->StartSummary(0, CSearchConditions());
    return;
  }
  CTemplateRequestCatalog catalog(doc->Template());
  CDovraSearchDlg dlg(catalog, app.Ini(), &frame);
  dlg.mode = CDovraSearchModel::kSummaryMode;
  if (dlg.DoModal() != IDOK) return;
  auto* view = new CDovraSummaryView(*doc, app.Ini(), app);
  // Enter on a patient's row selects that patient in the tree, as the
  // appointment client's link does, and takes the keyboard there.
  view->openRecord = [&app, &frame](int kind, int id) {
    // The document is asked for again on each call, since it may have changed after the view was
    // opened. The application and the frame are held by reference and must outlive the view.
    CDovraDoc* document = app.Document();
    if (kind != 1 || !document) return;
    document->UpdateAllViews(nullptr, dovra::ID_LINK_SELECT_PERSON, "ID=" + IntToStr08(id));
    CLeftView* tree = frame.GetTreePane();
    if (!tree) return;
    // Climbs from the tree to the nearest enclosing MDI window and activates it before the focus
    // is set, so the keyboard lands in an active window.
    for (QWidget* up = tree->parentWidget(); up; up = up->parentWidget())
      if (auto* sub = qobject_cast<QMdiSubWindow*>(up)) {
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
        break;
      }
    tree->setFocus(Qt::OtherFocusReason);
  };
  // The frame owns the view; it shows once the first answer is in.
  frame.OpenViewFrame(view, false);
  // Comes last, when the callback is set and the view has its frame.
  view->StartSummary(1, dlg.conditions);
}
