// The main window's print commands for postcard address sides and patient
// cards: each starts with the choice of a print template of its kind.
#include "DovraApp.h"
#include "DovraDoc.h"
#include "DovraIds.h"
#include "LeftView.h"
#include "MainFrame.h"
#include "MessageBoxService.h"
#include "PrintCardDlg.h"
#include "PersonalView.h"
#include "PrintHagakiAtenaView.h"
#include "PrintTemplEditDlg.h"
#include "RecordFrames.h"
#include "SelectTemplateDlg.h"
#include "ChildFrame.h"

#include <QApplication>
#include <QMdiArea>

using namespace dovra;

namespace {

// The patients of the tree, in the order the tree lists them.
std::vector<int> TreePersonIds(CLeftView* tree) {
  std::vector<int> ids;
  if (!tree) return ids;
  for (const PatientTreeModel::IdEntry& entry : tree->Model().PersonIds()) ids.push_back(entry.id);
  return ids;
}

// The print template editor after a text did not fit, opened at the first
// line that did not; true with the edited texts when the user saved them.
std::function<bool(QWidget*, int, const std::string&, const PrintItemList&, DataItemMap&)> TemplateEditor(
    CDovraApp& app) {
  return [&app](QWidget* parent, int templateId, const std::string& name, const PrintItemList& items,
                DataItemMap& values) {
    CPrintTemplEditDlg editor(app.Socket(), templateId, name, items, parent);
    if (editor.DoModal() != IDOK) return false;
    values = editor.Record();
    return true;
  };
}

}  // namespace

CPrintHagakiAtenaView* CMainFrame::FindHagakiAtenaView() const {
  for (QMdiSubWindow* window : m_mdi->subWindowList())
    if (auto* view = dynamic_cast<CPrintHagakiAtenaView*>(window->widget())) return view;
  return nullptr;
}

bool CMainFrame::PostcardCommandState(unsigned id, bool& enabled, int& check) const {
  if (id < ID_POSTCARD_OPEN || id > ID_POSTCARD_READ_ALL) return false;
  const CPrintHagakiAtenaView* view = FindHagakiAtenaView();
  enabled = view != nullptr;
  check = -1;
  if (!view) return true;
  if (id == ID_POSTCARD_OPEN) enabled = view->m_listTargets.GetFirstSelectedRow() >= 0;
  if (id == ID_POSTCARD_READ_ALL) check = view->Model().readAll ? 1 : 0;
  return true;
}

bool CMainFrame::RunPostcardCommand(unsigned id) {
  if (id < ID_POSTCARD_OPEN || id > ID_POSTCARD_READ_ALL) return false;
  CPrintHagakiAtenaView* view = FindHagakiAtenaView();
  if (!view) return true;
  switch (id) {
    case ID_POSTCARD_OPEN: view->OnOpenRecord(); break;
    case ID_POSTCARD_PRINT_SETUP: view->OnPrintSetup(); break;
    case ID_POSTCARD_PRINT: view->OnFilePrint(); break;
    case ID_POSTCARD_CLOSE: view->OnClose(); break;
    case ID_POSTCARD_CHECK_ALL: view->OnCheckAll(true); break;
    case ID_POSTCARD_UNCHECK_ALL: view->OnCheckAll(false); break;
    case ID_POSTCARD_READ_ALL: view->OnToggleReadAll(); break;
    default: break;
  }
  return true;
}

void CMainFrame::OnPrintPostcard() {
  CDovraDoc* doc = m_app.Document();
  if (!doc) return;
  QWidget* from = QApplication::focusWidget();  // before the choice takes the keyboard
  CSelectTemplateDlg choice(*doc, CSelectTemplateModel::kPostcardKind, this);
  if (choice.DoModal() != IDOK) return;
  if (CPrintHagakiAtenaView* open = FindHagakiAtenaView()) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(open->parentWidget())) m_mdi->setActiveSubWindow(frame);
    return;
  }
  auto* view = new CPrintHagakiAtenaView(m_app, *doc);
  // The frame owns the view; closed, it gives the keyboard back to where
  // the command was given.
  OpenViewFrame(view, false)->SetReturnFocus(from);
  view->SetTemplate(choice.Kind(), choice.TemplateId(), choice.TemplateName());
  view->SetPersonId(-1);
  view->personIdList = [this] { return TreePersonIds(GetTreePane()); };
  // A patient's record in a window of its own, the focus on the item named;
  // closed, it gives the keyboard back to the list.
  view->openPersonal = [this](const CPerson& person, const std::string& itemName) {
    OpenReturningFocus([&] {
      ShowPersonalFrame(m_app, *this, person, itemName);
      return true;
    });
  };
  view->editTemplate = TemplateEditor(m_app);
  view->ShowTargetList(true, false);
}

void CMainFrame::OnPrintCard(int kind) {
  CDovraDoc* doc = m_app.Document();
  if (!doc) return;
  CSelectTemplateDlg choice(*doc, kind, this);
  if (choice.DoModal() != IDOK) return;
  QWidget* parent = GetTreePane() ? static_cast<QWidget*>(GetTreePane()) : this;
  CPrintCardDlg dialog(m_app, *doc, parent);
  dialog.SetTemplate(choice.Kind(), choice.TemplateName(), choice.TemplateId());
  dialog.SetTitle(CPrintCardModel::TitleFor(choice.TemplateName()));
  dialog.editTemplate = TemplateEditor(m_app);
  dialog.DoModal();
  // The keyboard goes back to where the command was given, also when the
  // print's own windows came and went meanwhile.
  activateWindow();
  if (parent != this) parent->setFocus(Qt::OtherFocusReason);
}
