/*
 * Lets the user download postal code data and have an index built from it; the model does the work
 * and uses this dialog as its screen. OK calls Start, and if that leads to a build, a timer
 * repeats a spoken notice and the wait cursor stays until the result reaches OnUpdateDone. The URL
 * and the update date are written to the settings only after a build that Finish reports as
 * complete.
 */
#include "YubinNoUpdateDialog.h"

#include <QLabel>

#include "ClientMessage.h"
#include "MessageBoxService.h"
#include "ScreenSupport.h"
#include "VoiceReader.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"

namespace {
QLabel* Label(const char* text) { return new QLabel(QString::fromUtf8(text)); }
}  // namespace

CYubinNoUpdateDialog::CYubinNoUpdateDialog(CDovraIniFile& ini, CYubin& yubin, const std::string& tempFolder,
                                           QWidget* parent)
    : CZvVDialogBase(kTemplateId, parent), m_ini(ini), m_model(yubin, tempFolder, *this) {
  setWindowTitle("郵便番号データ更新");
  SetTemplateSize(238, 105);
  AddControl(Label("郵便番号ファイルURL"), kIdUrlLabel, 7, 7, 67, 8);
  AddControl(&m_editUrl, kIdUrl, 7, 18, 224, 14);
  AddControl(Label("前回ダウンロード日"), kStaticId, 7, 41, 58, 8);
  AddControl(&m_editLastUpdate, kIdLastUpdate, 98, 38, 64, 14);
  AddControl(Label("使用ファイルのタイムスタンプ"), kStaticId, 7, 56, 84, 8);
  AddControl(&m_editTimeStamp, kIdTimeStamp, 98, 53, 128, 14);
  AddControl(&m_btnOK, kIdOk, 90, 84, 58, 14);
  AddControl(&m_btnCancel, kIdCancel, 181, 84, 50, 14);
  m_btnOK.setText("ダウンロード(&D)");
  m_btnCancel.setText("閉じる(&C)");
  m_editLastUpdate.setReadOnly(true);
  m_editTimeStamp.setReadOnly(true);
  // Only the interval is set here: OnOK starts the timer once a build begins, and OnUpdateDone
  // stops it.
  m_speechTimer.setInterval(kSpeechIntervalMs);
  QObject::connect(&m_speechTimer, &QTimer::timeout, this, [] { ZvSpeak("インデックスファイル作成中です"); });
}

CYubinNoUpdateDialog::~CYubinNoUpdateDialog() { m_speechTimer.stop(); }

bool CYubinNoUpdateDialog::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  std::string url = m_ini.GetYubinDataURL();
  // The default goes only into the box; it reaches the settings after a completed update.
  if (url.empty()) url = CYubinNoUpdateModel::kDefaultDataUrl;
  m_editUrl.SetText(url);
  m_editLastUpdate.SetText(CYubinNoUpdateModel::LastUpdateText(m_ini.GetYubinUpdateDate()));
  m_editTimeStamp.SetText(m_model.TimeStampText());
  m_editUrl.setFocus();
  return false;
}

void CYubinNoUpdateDialog::OnOK() {
  const CYubinNoUpdateModel::Outcome outcome = m_model.Start(m_editUrl.Text());
  if (outcome == CYubinNoUpdateModel::Outcome::kClose) {
    done(IDCANCEL);
    return;
  }
  // Outcomes other than kClose and kBuilding leave the dialog open without a build, so the user
  // can try again.
  if (outcome != CYubinNoUpdateModel::Outcome::kBuilding) return;
  m_btnOK.setFocus();
  m_speechTimer.start();
  // Held in a member because the cursor must outlast this function, which returns while the worker
  // may still be building.
  m_buildCursor = std::make_unique<CZvWaitCursor>();
  // The report comes back through the event loop. The model waits for its
  // worker before the dialog goes, and a report left queued goes with it.
  m_model.StartBuild([this](int result) {
    // OnUpdateDone touches widgets, which Qt allows only in the GUI thread, so the worker must not
    // call it directly.
    QMetaObject::invokeMethod(this, [this, result] { OnUpdateDone(result); }, Qt::QueuedConnection);
  });
}

void CYubinNoUpdateDialog::OnUpdateDone(int result) {
  // A report that arrives when no build is under way is dropped before it can reach Finish.
  if (!m_model.IsBuilding()) return;
  m_speechTimer.stop();
  const bool complete = m_model.Finish(result);
  m_buildCursor.reset();
  if (!complete) return;
  m_ini.SetYubinDataURL(m_editUrl.Text());
  m_ini.SetYubinUpdateDate(CZvDate(OleDateTime::GetCurrentTime()));
  done(IDOK);
}

void CYubinNoUpdateDialog::OnCancel() {
  // Closing is refused while the update runs.
  if (m_model.IsRunning()) return;
  CZvVDialogBase::OnCancel();
}

int CYubinNoUpdateDialog::Message(const std::string& text, unsigned type) { return ClientMessage(this, text, type); }

void CYubinNoUpdateDialog::SpeakAndWait(const std::string& text) {
  // Without a voice reader nothing is said and there is no wait.
  if (CVoiceReader* voice = ZvVoice()) voice->ReadText(text, 0, 1);
}

void CYubinNoUpdateDialog::EnableButtons(bool enabled) {
  m_btnOK.setEnabled(enabled);
  m_btnCancel.setEnabled(enabled);
}
