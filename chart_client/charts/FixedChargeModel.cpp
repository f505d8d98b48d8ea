/*
 * Holds one patient's three lists of fixed charges between loading and saving. Load fills the
 * lists and keeps a copy in m_loaded, ListText and StoreText turn a list into editable text and
 * back, and Save sends lists if anything differs from that copy. Dialog indexes run from 0 to 2,
 * while the lists and the host's requests use kinds 1 to 3.
 */
#include "FixedChargeModel.h"

#include <cstdlib>

#include "MessageBoxService.h"
#include "StringFormat.h"
#include "Trace.h"

bool FixedChargeModel::Load() {
  WriteTrace("[CFixedChargeDlg::OnInitDialog] ○ 個人情報取得 (%d)\n", m_nPersonId);
  CPerson person;
  int result = m_host.GetPerson(m_nPersonId, person);
  if (result != 0) {
    WriteTrace("[CFixedChargeDlg::OnInitDialog] 個人情報取得失敗\n");
    ZvMessageBox(nullptr, m_host.ErrorText(result));
    return false;
  }
  m_strName = person.ItemText("名前");
  for (int kind = 1; kind <= 3; ++kind) {
    std::vector<int> values;
    result = m_host.GetCharges(m_nPersonId, kind, values);
    if (result != 0) {
      WriteTrace("[CFixedChargeDlg::OnInitDialog] 固定料金取得失敗\n");
      ZvMessageBox(nullptr, m_host.ErrorText(result));
      return false;
    }
    m_charges.List(kind).assign(values.begin(), values.end());
  }
  // Copied once all three kinds are in, as the state KindsToSend compares against.
  m_loaded = m_charges;
  return true;
}

std::string FixedChargeModel::Caption() const { return FormatStdString("%sさんの固定料金設定", m_strName.c_str()); }

std::string FixedChargeModel::ListText(int index) const {
  std::string text;
  for (const std::int32_t value : m_charges.List(index + 1)) {
    if (!text.empty()) text += "\n";
    text += std::to_string(value);
  }
  return text;
}

void FixedChargeModel::StoreText(int index, const std::string& text) {
  // An emptied box keeps the kind's amounts: the server's lists are only
  // ever replaced by a list with amounts.
  if (text.find_first_not_of(" \t\r\n,") == std::string::npos) return;
  std::vector<std::int32_t>& list = m_charges.List(index + 1);
  list.clear();
  std::string piece;
  // Blank lines add no amount: "100\n\n250,30" gives 100, 250 and 30. A trailing "\r" on a piece
  // is harmless because atoi stops at it.
  auto flush = [&] {
    if (!piece.empty() && piece != "\r") list.push_back(std::atoi(piece.c_str()));
    piece.clear();
  };
  for (const char c : text) {
    if (c == '\n' || c == ',') flush();
    else piece += c;
  }
  // The last amount has no separator after it.
  flush();
}

std::vector<int> FixedChargeModel::KindsToSend() const {
  std::vector<int> kinds;
  // The comparison covers all three lists together, so a change to kind 2 alone also sends kinds 1
  // and 3 if they hold amounts.
  if (m_charges == m_loaded) return kinds;
  for (int kind = 1; kind <= 3; ++kind) {
    // An empty list is never sent.
    if (!m_charges.List(kind).empty()) kinds.push_back(kind);
  }
  return kinds;
}

bool FixedChargeModel::Save() {
  const std::vector<int> kinds = KindsToSend();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const std::vector<std::int32_t>& list = m_charges.List(kinds[i]);
    const int result = m_host.UpdateCharges(m_nPersonId, kinds[i], std::vector<int>(list.begin(), list.end()));
    if (result == 0) continue;
    WriteTrace("[CFixedChargeDlg::OnOK] 固定料金保存失敗\n");
    // Say which lists did not reach the server, so none is thought stored.
    std::string unsaved;
    // Sending stops at the first failure. If kinds 1, 2 and 3 were due and 2 fails, 1 is already
    // stored and the message names 2 and 3.
    for (std::size_t j = i; j < kinds.size(); ++j) {
      if (!unsaved.empty()) unsaved += "、";
      unsaved += kKindNames[static_cast<std::size_t>(kinds[j] - 1)];
    }
    ZvMessageBox(nullptr, m_host.ErrorText(result) + "\n\n保存されなかった固定料金：" + unsaved);
    return false;
  }
  return true;
}
