/*
 * Looks up postal codes and addresses through CYubinRequest. GetAddr and GetNumb share Lookup,
 * which tells the user when nothing is found and opens a dialog when there are several candidates.
 * Search hands back the raw lists without any message, for callers with their own display.
 */
#include "YubinUtil.h"

#include "AppContext.h"
#include "MessageBoxService.h"
#include "Trace.h"
#include "WaitCursor.h"
#include "YubinRequest.h"
#include "YubinSelectDlg.h"

CYubinUtil::CYubinUtil(CClientSocket& socket, QWidget* owner) : m_socket(socket), m_pOwner(owner) {}

CYubinUtil::~CYubinUtil() = default;

bool CYubinUtil::Init(const std::string& folder) {
  WriteTrace("[CYubinUtil::Init] □ 郵便番号フォルダ = <%s>\n", folder.c_str());
  // Only a return of 1 from the base class counts as success.
  if (CYubin::Init(folder) != 1) {
    WriteTrace("[CYubinUtil::Init] ▲ 初期化エラー　郵便番号ファイルなし\n");
    return false;
  }
  return true;
}

std::string CYubinUtil::GetAddr(const std::string& postalCode, std::string& code) {
  return Lookup(false, postalCode, code);
}

std::string CYubinUtil::GetNumb(const std::string& addressText, std::string& address) {
  return Lookup(true, addressText, address);
}

// The one candidate, the chosen one, or none: by address the result is the
// code and `other` the address; by code the other way round.
std::string CYubinUtil::Lookup(bool byAddress, const std::string& query, std::string& other) {
  // Cleared first, so it is empty when nothing is found and when the choice is cancelled.
  other.clear();
  const char* notFound = byAddress ? "郵便番号が見つかりません。" : "住所が見つかりません。";
  std::vector<std::string> codes, addresses;
  int result = 0;
  {
    // The wait cursor must be gone before the message box or the dialog opens.
    CZvWaitCursor wait;
    CYubinRequest request(m_socket);
    result = byAddress ? request.GetNumber(query, codes, addresses) : request.GetAddress(query, codes, addresses);
  }
  // A failed request and an empty answer end alike: the same message and an empty result.
  if (result != 0 || codes.empty()) {
    AppContext().MessageBoxes().Show(m_pOwner, notFound, AppContext().ProductName(), mb::kOk);
    return std::string();
  }
  // A row without an address pairs with an empty one.
  addresses.resize(codes.size());
  if (codes.size() == 1) {
    other = byAddress ? addresses[0] : codes[0];
    return byAddress ? codes[0] : addresses[0];
  }
  // The dialog gets pointers to these local lists, which outlive it because DoModal returns before
  // Lookup does.
  CYubinSelectDlg dlg(m_pOwner, &codes, &addresses);
  dlg.m_strQueryLabel = byAddress ? "住所：" : "郵便番号：";
  dlg.m_strQuery = query;
  // Callers must test for this mark before using the result as a code or an address.
  if (dlg.DoModal() != IDOK) return kCancelled;
  other = byAddress ? dlg.m_strSelectedAddress : dlg.m_strSelectedNumber;
  return byAddress ? dlg.m_strSelectedNumber : dlg.m_strSelectedAddress;
}

// True means only that the request succeeded; codes may still be empty, so the caller checks that
// too.
bool CYubinUtil::Search(bool byAddress, const std::string& text, std::vector<std::string>& codes,
                        std::vector<std::string>& addresses) {
  codes.clear();
  addresses.clear();
  CYubinRequest request(m_socket);
  const int result = byAddress ? request.GetNumber(text, codes, addresses) : request.GetAddress(text, codes, addresses);
  return result == 0;
}
