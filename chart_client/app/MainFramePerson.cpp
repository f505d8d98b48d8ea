// The main window's commands that open the patient form in a frame of its
// own, and the routing of menu commands to the view that carries them out.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "ChildFrame.h"
#include "LeftView.h"
#include "DovraIds.h"
#include "DovraApp.h"
#include "MailerPathDlg.h"
#include "MainFrame.h"
#include "MessageBoxService.h"
#include "PersonalView.h"
#include "ScreenSupport.h"
#include "SelectTemplateDlg.h"
#include "Template.h"
#include "Trace.h"
#include "ViewCommands.h"
#include "WaitCursor.h"
#include "YubinSearchDlg.h"

IViewCommands* CMainFrame::CommandView() const {
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (auto* view = dynamic_cast<IViewCommands*>(w)) return view;
  if (QMdiSubWindow* active = m_mdi->activeSubWindow())
    if (auto* view = dynamic_cast<IViewCommands*>(active->widget())) return view;
  return dynamic_cast<IViewCommands*>(GetDataPane());
}

void CMainFrame::OpenNewPersonalFrame(QWidget* view) {
  // Saved or not, a new patient's window gives the keyboard to the patient
  // tree when it closes, as a saved one's record is the tree's to show.
  OpenViewFrame(view, true)->SetReturnFocus(GetTreePane());
}

bool CMainFrame::OnNewPersonal() {
  CDovraDoc* doc = m_app.Document();
  if (!doc) return false;
  const int templateId = CSelectTemplateDlg::ChooseTemplate(*doc, CTemplate::kPerson, this);
  if (templateId == 0) return false;
  m_app.SetBusy(true);
  auto* view = new CPersonalView(m_app, *doc);
  {
    // The windows the focus passes on its way are not said: the new screen
    // names itself. The frame owns the view.
    const CZvQuietFocus quiet;
    OpenNewPersonalFrame(view);
    view->StartNewRecord(templateId);
  }
  m_app.SetBusy(false);
  return true;
}

bool CMainFrame::AddNewPersonal(const std::string& itemName, const std::string& itemValue) {
  CDovraDoc* doc = m_app.Document();
  if (!doc) return false;
  const int templateId = CSelectTemplateDlg::ChooseTemplate(*doc, CTemplate::kPerson, this);
  if (templateId == 0) return false;
  m_app.SetBusy(true);
  auto* view = new CPersonalView(m_app, *doc);
  OpenNewPersonalFrame(view);
  view->InitialUpdateNew(templateId, itemName, itemValue);
  WriteTrace("[CMainFrame::AddNewPersonal] Focus = <%s>\n", FocusClassName().c_str());
  m_app.SetBusy(false);
  return true;
}

void InstallPersonPane(CDovraApp& app, CSplitFrame* frame) {
  CLeftView* tree = frame ? frame->TreePane() : nullptr;
  if (!tree) return;
  // The tree names the kind of record it is about to show; the patient form
  // takes the data pane for a patient, the other kinds go on as before.
  QPointer<CSplitFrame> split = frame;
  tree->onShowRecordPane = [&app, split, next = tree->onShowRecordPane](int kind) {
    if (kind != dovra::kKindPerson) {
      if (next) next(kind);
      return;
    }
    if (split) split->SwitchViewInSplitter(CSplitFrame::kDataColumn, typeid(CPersonalView), CPersonalView::PaneFactory(app));
  };
}

void CMainFrame::OnYubinSearch() {
  CYubinSearchDlg dlg(m_app.Socket(), this);
  dlg.DoModal();
}

void CMainFrame::OnMailerSetting() {
  CMailerPathDlg dlg(m_app.Ini(), this);
  dlg.DoModal();
}
