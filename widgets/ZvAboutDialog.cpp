#include "ZvAboutDialog.h"

#include "AppContext.h"
#include "ScreenSupport.h"
#include "VersionText.h"
#include "VoiceReader.h"
#include "WindowHelpers.h"

const char* const kRightsNotice = "Copyright (C) Orlo. All rights reserved.";

std::string AboutTitle(const std::string& productName) { return productName + "のバージョン情報"; }

std::string AboutVersionLine(const std::string& productName, const std::string& version) {
  return productName + "   " + version;
}

CZvAboutDialog::CZvAboutDialog(QWidget* parent) : CZvVDialogBase(kTemplateId, parent) {
  setWindowTitle("バージョン情報");
  SetTemplateSize(220, 70);
  AddControl(&m_editVersion, kIdVersion, 10, 10, 200, 12);
  AddControl(&m_editRights, kIdRights, 10, 28, 200, 12);
  AddControl(&m_btnOK, kIdOk, 85, 48, 50, 14);
  for (QLineEdit* line : {&m_editVersion, &m_editRights}) {
    line->setReadOnly(true);
    line->setFrame(false);
  }
  // The two lines have no labels; screen readers get these names.
  m_editVersion.setAccessibleName("バージョン");
  m_editRights.setAccessibleName("著作権");
}

bool CZvAboutDialog::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  const std::string product = AppContext().ProductName();
  setWindowTitle(QString::fromStdString(AboutTitle(product)));
  CVoiceReader* voice = ZvVoice();
  const bool pcTalker = voice && voice->IsPCTalker();
  if (pcTalker) voice->SetRead(0);  // the reader's own reading off while the lines fill
  m_strVersion = AboutVersionLine(product, GetProductVersionText(3));
  m_strRights = kRightsNotice;
  m_editVersion.setText(QString::fromStdString(m_strVersion));
  m_editRights.setText(QString::fromStdString(m_strRights));
  update();
  if (pcTalker) {
    voice->SetRead(1);
    voice->ReadText(m_strVersion, 1, 0);
    voice->ReadText(m_strRights, 0, 1);
  } else if (voice && voice->ReaderReadsFocus()) {
    // The reader reads the notice that gets the focus, never the version
    // line beside it: that one the program says.
    voice->ReadText(m_strVersion, 0, 0);
  }
  // Speech off while the focus moves keeps the reader from reading the
  // notice; a reader that reads the focus itself is not switched by it, and
  // switching off would only cut off the version line just said.
  const bool switchOff = voice && !voice->ReaderReadsFocus();
  if (switchOff) voice->SetRead(0);
  m_editRights.setFocus();
  if (switchOff) voice->SetRead(1);
  return false;
}
