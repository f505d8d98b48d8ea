/*
 * Carries out the document's commands and passes their effect on to the views as hints. A command
 * enters at OnCommand, which either runs a method here or sends a hint through UpdateAllViews;
 * records are saved by the views that receive the save hints, not by the document itself. The
 * three deletes share one path in RunDelete: the question, the server request, then a hint that
 * the record is gone. Before the program closes, SaveModified asks the record views for edits, has
 * them save and asks again.
 */
#include "DovraDoc.h"

#include <optional>

#include "AppContext.h"
#include "DovraIds.h"
#include "MessageBoxService.h"
#include "Person.h"
#include "ScreenSupport.h"
#include "TextHelpers.h"
#include "Trace.h"

using namespace dovra;

// The eleven request objects are all given the same socket, so they work over one connection.
// m_rendoKey is not set here and keeps its default until something fills it.
CDovraDoc::CDovraDoc(CClientSocket& socket, IDovraDocHost& host)
    : m_host(host),
      m_person(socket),
      m_iniDovra(socket),
      m_dovra(socket),
      m_template(socket),
      m_printFormat(socket),
      m_search(socket),
      m_clinic(socket),
      m_fixedCharge(socket),
      m_printTemplate(socket),
      m_rendo(socket),
      m_general(socket) {}

CDovraDoc::~CDovraDoc() = default;

int CDovraDoc::Message(const std::string& text, unsigned type) {
  return AppContext().MessageBoxes().Show(nullptr, text, AppContext().ProductName(), type);
}

// Must list the same ids as OnCommand. The main window asks here whether a command has a handler
// and refuses one that has none, so an id added only to OnCommand would stay switched off.
bool CDovraDoc::HasCommand(unsigned id) const {
  switch (id) {
    case ID_DATA_DELETE:
    case ID_DELETE_PERSON:
    case ID_DELETE_INIDOVRA:
    case ID_DELETE_REDOVRA:
    case ID_DATA_SAVE:
    case ID_SAVE_PERSON:
    case ID_SAVE_INIDOVRA:
    case ID_SAVE_REDOVRA:
    case ID_SORT_FURIGANA_ASC:
    case ID_SORT_FURIGANA_DESC:
    case ID_SORT_CARD_ASC:
    case ID_SORT_CARD_DESC:
    case ID_GUIDE_PERSON:
    case ID_GUIDE_DATA:
    case ID_SEND_MAIL:
      return true;
    default:
      return false;
  }
}

bool CDovraDoc::OnCommand(unsigned id) {
  const TreeNodeInfo& sel = m_host.CurrentSelection();
  switch (id) {
    case ID_DATA_DELETE: OnDelete(); return true;
    case ID_DELETE_PERSON: OnDeletePersonal(); return true;
    case ID_DELETE_INIDOVRA: OnDeleteInidovra(); return true;
    case ID_DELETE_REDOVRA: OnDeleteRedovra(); return true;
    case ID_DATA_SAVE: OnSave(); return true;
    case ID_SAVE_PERSON: UpdateAllViews(nullptr, ID_SAVE_PERSON_HINT); return true;
    case ID_SAVE_INIDOVRA: UpdateAllViews(nullptr, ID_SAVE_INIDOVRA_HINT); return true;
    case ID_SAVE_REDOVRA: UpdateAllViews(nullptr, ID_SAVE_REDOVRA_HINT); return true;
    case ID_SORT_FURIGANA_ASC: UpdateAllViews(nullptr, ID_SORT_BY_FURIGANA); return true;
    // Descending order is told by the payload 1; the ascending commands send the same hint without
    // a payload.
    case ID_SORT_FURIGANA_DESC: UpdateAllViews(nullptr, ID_SORT_BY_FURIGANA, 1); return true;
    case ID_SORT_CARD_ASC: UpdateAllViews(nullptr, ID_SORT_BY_CARD_NUMBER); return true;
    case ID_SORT_CARD_DESC: UpdateAllViews(nullptr, ID_SORT_BY_CARD_NUMBER, 1); return true;
    case ID_GUIDE_PERSON: UpdateAllViews(nullptr, ID_READ_PERSON, sel.personId); return true;
    // The view in the data pane picks the hint and the tree selection gives the id. With any other
    // pane nothing is sent, yet the command counts as handled.
    case ID_GUIDE_DATA: {
      const DataPaneView pane = m_host.DataPaneKind();
      if (pane == DataPaneView::kIniDovra) UpdateAllViews(nullptr, ID_READ_INIDOVRA, sel.iniDovraId);
      else if (pane == DataPaneView::kReDovra) UpdateAllViews(nullptr, ID_READ_REDOVRA, sel.recordId);
      return true;
    }
    case ID_SEND_MAIL: OnSendMail(); return true;
    default: return false;
  }
}

// Deleting goes by the node selected in the tree, while OnSave goes by the node the data pane
// shows.
void CDovraDoc::OnDelete() {
  switch (m_host.CurrentSelection().kind) {
    case kKindPerson: OnDeletePersonal(); break;
    case kKindIniDovra: OnDeleteInidovra(); break;
    case kKindReDovra: OnDeleteRedovra(); break;
    default: break;
  }
}

// The hint goes out only after the request returned 0, so after a failure the views still show the
// record. Both texts come from the caller; failureText gets the message for the result code and
// adds the record's number.
void CDovraDoc::RunDelete(const std::string& question, const std::function<int()>& request,
                          const char* failureTrace, const std::function<std::string(const std::string&)>& failureText,
                          int hint) {
  if (Message(question, mb::kOkCancel | mb::kIconQuestion) != IDOK) return;
  // The window comes back to the tree while the record goes: the node
  // being deleted is not said; the node the caret moves on to is.
  std::optional<CZvQuietFocus> quiet(std::in_place);
  // The flag covers the request and the views' update after it, so every way out from here on has
  // to clear it.
  m_host.SetBusy(true);
  const int result = request();
  if (result != 0) {
    // Ends the quiet before the error box opens. On success it lasts to the end of the method,
    // past the views' update.
    quiet.reset();
    m_host.SetBusy(false);
    WriteTraceText(failureTrace);
    Message(failureText(AppContext().GetErrorText(result)), mb::kOk | mb::kIconError);
    return;
  }
  // The payload is a pointer to the host's live selection, not to the caller's copy. std::any
  // hands it back only when asked for exactly TreeNodeInfo*.
  UpdateAllViews(nullptr, hint, std::any(&m_host.CurrentSelection()));
  m_host.SetBusy(false);
}

void CDovraDoc::OnDeletePersonal() {
  // A copy, not a reference: the selection may move on while the question is open or the request
  // runs, and the id deleted must be the one the user was asked about.
  const TreeNodeInfo sel = m_host.CurrentSelection();
  RunDelete(FormatStdString("%sさんの個人情報を削除します。よろしいですか？\nなお、関連する初診カルテ、再診カルテも一緒に削除されます。",
                            sel.name.c_str()),
            [&] { return m_person.Delete(sel.personId); }, "[CDovraDoc::OnDeletePersonal] 個人情報削除失敗\n",
            [&](const std::string& error) { return error + "\n  顧客番号 = " + IntToStr(sel.personId); },
            ID_PERSON_DELETED);
}

void CDovraDoc::OnDeleteInidovra() {
  const TreeNodeInfo sel = m_host.CurrentSelection();
  RunDelete(FormatStdString("%sさんの%sの初診カルテを削除します。よろしいですか？\nなお、関連する再診カルテも一緒に削除されます。",
                            sel.name.c_str(), sel.firstDate.c_str()),
            [&] { return m_iniDovra.Delete(sel.recordId, sel.name); }, "[CDovraDoc::OnDeleteRedovra] 初診カルテ削除失敗\n",
            [&](const std::string& error) { return FormatStdString("%s \n  カルテ番号 = %d", error.c_str(), sel.recordId); },
            ID_INIDOVRA_DELETED);
}

void CDovraDoc::OnDeleteRedovra() {
  const TreeNodeInfo sel = m_host.CurrentSelection();
  RunDelete(FormatStdString("%sの再診カルテを削除します。よろしいですか？", sel.nodeDate.c_str()),
            [&] { return m_dovra.Delete(sel.recordId, sel.name); }, "[CDovraDoc::OnDeleteRedovra] 再診カルテ削除失敗\n",
            [&](const std::string& error) { return FormatStdString("%s \n  カルテ番号 = %d", error.c_str(), sel.recordId); },
            ID_REDOVRA_DELETED);
}

void CDovraDoc::OnSave() {
  switch (m_host.ShownNode().kind) {
    case kKindPerson: UpdateAllViews(nullptr, ID_SAVE_PERSON_HINT); break;
    case kKindIniDovra: UpdateAllViews(nullptr, ID_SAVE_INIDOVRA_HINT); break;
    case kKindReDovra: UpdateAllViews(nullptr, ID_SAVE_REDOVRA_HINT); break;
    default: break;
  }
}

void CDovraDoc::OnSendMail() {
  std::string clinicAddress;
  // The clinic's own address becomes the sender; if it cannot be read, the patient is not fetched
  // at all.
  if (m_clinic.GetValue("Ｅメール", clinicAddress) != 0) {
    std::string text;
    Message(m_clinic.GetErrorText(text, CRequestBase::kLastResult), mb::kOk | mb::kIconError);
    return;
  }
  const int personId = m_host.CurrentSelection().personId;
  WriteTrace("[CDovraDoc::OnSendMail] ○ 個人情報取得 (%d)\n", personId);
  CPerson person;
  if (m_person.GetById(personId, person) != 0) {
    Message("個人情報取得に失敗しました。", mb::kOk | mb::kIconError);
    return;
  }
  const DataItem* item = person.Find("Ｅメール");
  // A person without the mail item and one whose item is empty end in the same message below.
  const std::string address = item ? item->GetText() : std::string();
  if (address.empty()) {
    Message("Eメールアドレスが設定されていません。", mb::kOk | mb::kIconInformation);
    return;
  }
  MailMessage mail;
  mail.to = address;
  mail.from = clinicAddress;
  mail.showDialog = true;
  m_host.SendMail(mail);
}

void CDovraDoc::OnConditionSearch(CSearchConditions& conditions) {
  m_host.SetBusy(true);
  // The cast matters: std::any keeps the exact pointer type, so the receiver has to ask for
  // Serializable*, not CSearchConditions*. The object stays the caller's.
  UpdateAllViews(nullptr, ID_CONDITION_SEARCH, static_cast<Serializable*>(&conditions));
  m_host.SetBusy(false);
}

bool CDovraDoc::IsAnyViewModified() {
  for (CZvView* view : Views()) {
    if (auto* record = dynamic_cast<IRecordView*>(view)) {
      // Collect before asking, since text still in the controls is not in the record yet. The loop
      // stops at the first modified view, so the views after it have not collected their values.
      record->CollectValues();
      if (record->IsModified()) return true;
    }
  }
  return false;
}

// With no edits there is no question. Cancel gives false, No gives true and drops the edits, and
// Yes sends the save hint and then decides by a second check.
bool CDovraDoc::SaveModified() {
  if (!IsAnyViewModified()) return true;
  const int answer = Message("データが変更されています。保存して終了しますか？", mb::kYesNoCancel | mb::kIconQuestion);
  if (answer == IDCANCEL) return false;
  if (answer == IDNO) return true;
  UpdateAllViews(nullptr, ID_SAVE_BEFORE_CLOSE);
  if (IsAnyViewModified()) {
    WriteTrace("[CDovraDoc::SaveModified] ▲ 保存できなかったデータがあるため終了を中止\n");
    return false;
  }
  return true;
}

bool CDovraDoc::OpenReceiptDialog(const ReceiptDialogRequest& request) {
  // Calling an empty std::function would throw, so the missing dialog is handled here.
  if (!onOpenReceipt) {
    WriteTrace("[CDovraDoc::OpenReceiptDialog] 領収書ダイアログなし\n");
    return false;
  }
  onOpenReceipt(request);
  return true;
}
