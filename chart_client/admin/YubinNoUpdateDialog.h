// The postal data update dialog ("郵便番号データ更新") of the admin client:
// the address of Japan Post's archive, the date of the last update and the
// time stamp of the list in use; the download button runs the update
// (CYubinNoUpdateModel), whose check and replacement run in a worker while
// the dialog says every few seconds that it is still at work.
#pragma once

#include <QTimer>

#include <memory>

#include "DovraIniFile.h"
#include "YubinNoUpdateModel.h"
#include "ZvEdit.h"
#include "ZvVDialogBase.h"

class CZvWaitCursor;

class CYubinNoUpdateDialog : public CZvVDialogBase, private IYubinUpdateScreen {
 public:
  static constexpr unsigned kTemplateId = 310;
  static constexpr int kIdUrlLabel = 1272;
  static constexpr int kIdUrl = 1311;
  static constexpr int kIdLastUpdate = 1312;
  static constexpr int kIdTimeStamp = 1313;
  static constexpr int kSpeechIntervalMs = 6000;

  // yubin: the program's postal-code object; tempFolder: where the archive
  // is fetched and unpacked.
  CYubinNoUpdateDialog(CDovraIniFile& ini, CYubin& yubin, const std::string& tempFolder, QWidget* parent = nullptr);
  ~CYubinNoUpdateDialog() override;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  CYubinNoUpdateModel& Model() { return m_model; }

  CZvEdit m_editUrl;
  CZvEdit m_editLastUpdate;
  CZvEdit m_editTimeStamp;

 private:
  // The worker's report.
  void OnUpdateDone(int result);
  // IYubinUpdateScreen
  int Message(const std::string& text, unsigned type) override;
  void SpeakAndWait(const std::string& text) override;
  void EnableButtons(bool enabled) override;

  CDovraIniFile& m_ini;
  CYubinNoUpdateModel m_model;
  QTimer m_speechTimer;
  std::unique_ptr<CZvWaitCursor> m_buildCursor;
};
