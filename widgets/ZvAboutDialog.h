// The version-information dialog (template 100): the product and its
// version, and the rights line, both read out under PC-Talker.
#pragma once

#include "ZvVDialogBase.h"

#include <QLineEdit>

#include <string>

// The dialog's title: product name + "のバージョン情報".
std::string AboutTitle(const std::string& productName);
// The version line: "%s   %s" of product name and version.
std::string AboutVersionLine(const std::string& productName, const std::string& version);
// The rights notice of the suite.
extern const char* const kRightsNotice;

class CZvAboutDialog : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 100;
  static constexpr int kIdVersion = 1214;
  static constexpr int kIdRights = 1269;

  explicit CZvAboutDialog(QWidget* parent = nullptr);
  bool OnInitDialog() override;

  std::string m_strVersion;
  std::string m_strRights;
  QLineEdit m_editVersion;
  QLineEdit m_editRights;
};
