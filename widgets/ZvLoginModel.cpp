/*
 * Decides what a password entry leads to and words each refusal. Both classes trim the text the
 * same way before using it, so blanks around it count neither when a password is set nor when it
 * is checked.
 */
#include "ZvLoginModel.h"

#include "Cp932.h"
#include "PasswordStore.h"
#include "TextHelpers.h"

CZvLoginModel::Result CZvLoginModel::Check(const std::string& typed) const {
  // With the switch off the typed text is not looked at.
  if (!IsPasswordON(m_registryKey)) return Accepted;
  const std::string text = TrimBlanks(typed);
  // An empty digest must never match a missing stored one.
  if (HashToHex(kCalgSha1, text).empty()) return CannotCheck;
  return CheckPassword(m_registryKey, text) ? Accepted : WrongPassword;
}

std::string CZvLoginModel::Message(Result result) {
  switch (result) {
    case Accepted: return std::string();
    case WrongPassword: return "パスワードが違います。";
    case CannotCheck: return "パスワードを確認できませんでした。";
  }
  return std::string();
}

CZvPasswordSettingModel::Result CZvPasswordSettingModel::Store(const std::string& typed) const {
  const std::string text = TrimBlanks(typed);
  if (text.empty()) return Empty;
  // Three ASCII letters make 3 bytes and are too short; two double-byte characters make 4 and
  // pass.
  if (cp932::byteLength(text) < static_cast<std::size_t>(kPasswordMinBytes)) return TooShort;
  if (!SetPersonKey(m_registryKey, text)) return NotStored;
  if (!SetPasswordON(m_registryKey, 1)) return NotStored;
  return Stored;
}

std::string CZvPasswordSettingModel::Message(Result result) {
  switch (result) {
    case Stored: return std::string();
    case Empty: return "パスワードが入力されていません。";
    case TooShort: return "パスワードは４文字以上を入力してください。";
    case NotStored: return "パスワードを保存できませんでした。";
  }
  return std::string();
}
