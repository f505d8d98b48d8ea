// What the login and password-setting dialogs decide on OK. The typed text
// is trimmed of blanks; lengths count code page 932 bytes.
#pragma once

#include <string>

// The password field holds at most this many bytes.
constexpr int kPasswordMaxBytes = 16;
constexpr int kPasswordMinBytes = 4;

class CZvLoginModel {
 public:
  enum Result { Accepted, WrongPassword, CannotCheck };

  explicit CZvLoginModel(std::string registryKey) : m_registryKey(std::move(registryKey)) {}
  // Without a stored password anything is accepted; with one the trimmed text
  // must have the stored digest. A text whose digest cannot be made is never
  // accepted.
  Result Check(const std::string& typed) const;
  // The message for a refusal ("" for Accepted).
  static std::string Message(Result result);

 private:
  std::string m_registryKey;
};

class CZvPasswordSettingModel {
 public:
  enum Result { Stored, Empty, TooShort, NotStored };

  explicit CZvPasswordSettingModel(std::string registryKey) : m_registryKey(std::move(registryKey)) {}
  // Checks the trimmed text; when it will do, stores its digest and then
  // switches the password on. Nothing is switched on when the digest could
  // not be stored.
  Result Store(const std::string& typed) const;
  static std::string Message(Result result);

 private:
  std::string m_registryKey;
};
