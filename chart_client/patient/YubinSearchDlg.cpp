/*
 * Searches postal codes either by code or by the beginning of an address. YubinSearchQuery turns
 * the typed text into a step, and DoSearch shows a message, asks CYubinUtil, or does nothing, as
 * that step says. The checked radio button is the shared state: it decides which edit is shown and
 * read, and which column OnCopy takes. Results stay in m_codes and m_addresses, where equal
 * indexes belong together.
 */
#include "YubinSearchDlg.h"

#include <QApplication>
#include <QKeyEvent>

#include "AppContext.h"
#include "Clipboard.h"
#include "Cp932.h"
#include "MessageBoxService.h"
#include "ScreenSupport.h"
#include "TextHelpers.h"
#include "WaitCursor.h"
#include "YubinSelectDlg.h"
#include "YubinUtil.h"

namespace {
// Counted in CP932 bytes, where a full-width character takes two. Four half-width characters
// therefore pass as well.
constexpr std::size_t kMinAddressBytes = 4;
}

// By code, "123-4567" becomes the query "1234567". By address the dashes stay in the text.
YubinSearchStep YubinSearchQuery(bool byAddress, const std::string& typed) {
  YubinSearchStep step;
  std::string text = TrimFullWidthSpaces(typed);
  if (!byAddress) {
    std::string digits;
    for (char c : text)
      if (c != '-') digits += c;
    text = digits;
  }
  // Tested after the dashes are gone, so a lone "-" counts as nothing typed and gives kNothing.
  if (text.empty()) return step;
  // One kanji counts 2 and is too short; "東京" counts 4 and is searched.
  if (byAddress && cp932::byteLength(text) < kMinAddressBytes) {
    step.kind = YubinSearchStep::kTooShort;
    return step;
  }
  step.kind = YubinSearchStep::kSearch;
  step.query = text;
  return step;
}

CYubinSearchDlg::CYubinSearchDlg(CClientSocket& socket, QWidget* parent)
    : CZvVDialogBase(kTemplateId, parent), m_socket(socket) {
  setWindowTitle("郵便番号・住所検索");
  SetTemplateSize(259, 184);
  m_byCode.setText("郵便番号で検索(&N)");
  AddControl(&m_byCode, kIdByCode, 7, 7, 90, 10);
  m_byAddress.setText("住所で検索(&A)");
  AddControl(&m_byAddress, kIdByAddress, 100, 7, 90, 10);
  m_editCode.SetRange(1, 0, 0, 8);
  m_editCode.setAccessibleName("郵便番号");
  AddControl(&m_editCode, kIdCode, 7, 21, 186, 12);
  m_editAddress.SetLimitText(200);
  m_editAddress.SetInputMode(1);
  m_editAddress.setAccessibleName("住所");
  // Takes the same rectangle as the code edit; OnByCode and OnByAddress show one and hide the
  // other.
  AddControl(&m_editAddress, kIdAddress, 7, 21, 186, 12);
  m_btnSearch.setText("検索(&S)");
  AddControl(&m_btnSearch, kIdSearch, 200, 20, 52, 14);
  m_list.setAccessibleName("検索結果");
  AddControl(&m_list, kIdList, 7, 39, 245, 118);
  m_btnCopy.setText("クリップボードにコピー(&P)");
  AddControl(&m_btnCopy, kIdCopy, 7, 163, 100, 14);
  AddControl(&m_btnOK, kIdOk, 146, 163, 50, 14);
  m_btnOK.hide();
  m_btnCancel.setText("閉じる(&C)");
  AddControl(&m_btnCancel, kIdCancel, 202, 163, 50, 14);
  QObject::connect(&m_byCode, &QRadioButton::clicked, this, [this] { OnByCode(); });
  QObject::connect(&m_byAddress, &QRadioButton::clicked, this, [this] { OnByAddress(); });
  QObject::connect(&m_btnSearch, &QPushButton::clicked, this, [this] { DoSearch(); });
  QObject::connect(&m_btnCopy, &QPushButton::clicked, this, [this] { OnCopy(); });
}

CYubinSearchDlg::~CYubinSearchDlg() = default;

bool CYubinSearchDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  ApplyColors(&m_list, AppFontColor(), AppBackColor());
  m_list.InsertColumn(0, "郵便番号", 100);
  m_list.InsertColumn(1, "住所", 420);
  m_byCode.setChecked(true);
  // setChecked does not emit clicked, so the handler is called directly to show the right edit.
  OnByCode();
  return true;
}

void CYubinSearchDlg::OnByCode() {
  m_byCode.setChecked(true);
  m_editCode.show();
  m_editAddress.hide();
  m_editCode.SetInputMode(0);
}

void CYubinSearchDlg::OnByAddress() {
  m_byAddress.setChecked(true);
  m_editAddress.show();
  m_editCode.hide();
  m_editAddress.SetInputMode(1);
}

void CYubinSearchDlg::DoSearch() {
  const bool byAddress = ByAddress();
  const YubinSearchStep step = YubinSearchQuery(byAddress, byAddress ? m_editAddress.Text() : m_editCode.Text());
  // An empty input leaves the previous results in the list.
  if (step.kind == YubinSearchStep::kNothing) return;
  if (step.kind == YubinSearchStep::kTooShort) {
    ZvMessageBox(this, "全角２文字以上指定してください。");
    return;
  }
  bool found = false;
  {
    // The block ends the wait cursor before any message box or list work follows.
    CZvWaitCursor wait;
    CYubinUtil yubin(m_socket, this);
    found = yubin.Search(byAddress, step.query, m_codes, m_addresses) && !m_codes.empty();
  }
  // Emptied before the result is judged, so a failed search leaves no old rows beside the message.
  m_list.DeleteAllItems();
  if (!found) {
    ZvMessageBox(this, "候補が１件も見つかりません。");
    return;
  }
  for (std::size_t i = 0; i < m_codes.size(); ++i) {
    const int row = m_list.InsertItem(static_cast<int>(i), FormatPostalCodeForList(m_codes[i]));
    m_list.SetItemText(row, 1, i < m_addresses.size() ? m_addresses[i] : std::string());
  }
  // With the focus here, the next Enter goes to the list branch of PreTranslateKey and no longer
  // starts a search.
  m_list.setFocus(Qt::OtherFocusReason);
  SelectListItem(&m_list, 0, true);
  QApplication::beep();
}

void CYubinSearchDlg::OnCopy() {
  const int row = m_list.GetFirstSelectedRow();
  if (row < 0) {
    ZvMessageBox(this, "行を選択してください。");
    return;
  }
  // Copies the half the user did not type: column 0, the code, after choosing address search, and
  // column 1, the address, for code search. The radio button is read now, not remembered from the
  // search.
  SetClipboardText(m_list.GetItemText(row, ByAddress() ? 0 : 1));
  ZvMessageBox(this, "クリップボードにコピーしました。");
}

bool CYubinSearchDlg::PreTranslateKey(QKeyEvent* event) {
  // Covers both the main and the keypad Enter key; with Ctrl or Alt held the key goes on to the
  // base class.
  const bool enter = event->type() == QEvent::KeyPress &&
                     (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                     !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (enter && (m_editCode.hasFocus() || m_editAddress.hasFocus())) {
    DoSearch();
    return true;
  }
  if (enter && m_list.hasFocus()) {
    OnOK();
    return true;
  }
  return CZvVDialogBase::PreTranslateKey(event);
}
