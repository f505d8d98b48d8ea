// The main window's commands that open the patient form in a frame of its
// own, and the routing of menu commands to the view that carries them out.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "ChildFrame.h"
#include "DovraIds.h"
#include "DovraApp.h"
#include "MailerPathDlg.h"
#include "MainFrame.h"
#include "MessageBoxService.h"
#include "PersonSearchDlg.h"
#include "PersonSearchModel.h"
#include "PersonalView.h"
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

// The patient template a new patient starts from: the first one stored
// (the choice among several is the template choice dialog's).
int CMainFrame::NewPersonTemplate() {
  CDovraDoc* doc = m_app.Document();
  std::vector<CTemplate> templates;
  if (!doc || doc->Template().GetAllByKind(CTemplate::kPerson, templates) != 0 || templates.empty()) return 0;
  return templates.front().id;
}

bool CMainFrame::OnNewPersonal() {
  CDovraDoc* doc = m_app.Document();
  if (!doc) return false;
  m_app.SetBusy(true);
  const int templateId = NewPersonTemplate();
  auto* view = new CPersonalView(m_app, *doc);
  OpenViewFrame(view, true);  // the frame owns the view
  view->StartNewRecord(templateId);
  m_app.SetBusy(false);
  return true;
}

bool CMainFrame::AddNewPersonal(const std::string& itemName, const std::string& itemValue) {
  CDovraDoc* doc = m_app.Document();
  if (!doc) return false;
  m_app.SetBusy(true);
  const int templateId = NewPersonTemplate();
  auto* view = new CPersonalView(m_app, *doc);
  OpenViewFrame(view, true);
  view->InitialUpdateNew(templateId, itemName, itemValue);
  WriteTrace("[CMainFrame::AddNewPersonal] Focus = <%s>\n", FocusClassName().c_str());
  m_app.SetBusy(false);
  return true;
}

namespace {

// Puts the patient form into the data pane when a patient is selected and
// the pane holds another view, then lets the new form take the selection
// (a view added during a round of hints is not called in that round).
class PersonPaneSwitch : public QObject, public CZvView {
 public:
  PersonPaneSwitch(CDovraApp& app, CDovraDoc& doc, CSplitFrame* frame)
      : QObject(frame), m_app(app), m_doc(doc), m_frame(frame) {
    m_doc.AddView(this);
  }
  ~PersonPaneSwitch() override { m_doc.RemoveView(this); }
  void OnUpdate(CZvView* sender, int hint, const HintPayload& payload) override {
    if (hint != dovra::ID_PERSON_SELECTED || !m_frame || m_frame->DataPaneKind() == DataPaneView::kPerson) return;
    if (!m_frame->SwitchViewInSplitter(CSplitFrame::kDataColumn, typeid(CPersonalView),
                                       CPersonalView::PaneFactory(m_app)))
      return;
    if (auto* view = dynamic_cast<CPersonalView*>(m_frame->DataPane())) view->OnUpdate(sender, hint, payload);
  }

 private:
  CDovraApp& m_app;
  CDovraDoc& m_doc;
  QPointer<CSplitFrame> m_frame;
};

}  // namespace

void InstallPersonPane(CDovraApp& app, CDovraDoc& doc, CSplitFrame* frame) {
  new PersonPaneSwitch(app, doc, frame);  // owned by the frame
}

void CMainFrame::OnSearchName() {
  CPersonSearchDlg dlg(m_app.Ini(), this);
  if (dlg.DoModal() != IDOK) return;
  CDovraDoc* doc = m_app.Document();
  if (!doc) return;
  m_app.SetBusy(true);
  const std::string text = PersonSearchModel::TreeSearchText({dlg.m_strColumn, dlg.m_strText});
  if (text.empty()) doc->UpdateAllViews(nullptr, dovra::ID_SEARCH_BY_NAME);
  else doc->UpdateAllViews(nullptr, dovra::ID_SEARCH_BY_NAME, text);
  m_app.SetBusy(false);
}

void CMainFrame::OnYubinSearch() {
  CYubinSearchDlg dlg(m_app.Socket(), this);
  dlg.DoModal();
}

void CMainFrame::OnMailerSetting() {
  CMailerPathDlg dlg(m_app.Ini(), this);
  dlg.DoModal();
}
