/*
 * Edits one patient's fixed charges through a kind list and a text box that shows one kind's
 * amounts at a time. Run loads a FixedChargeModel through a host that forwards to the document,
 * then opens the dialog on it. Text goes from the box into the model when the focus leaves the box
 * and again on OK; picking a kind fills the box from the model. Nothing is sent to the server
 * before OK.
 */
#include "FixedChargeDlg.h"

#include <QApplication>
#include <QLabel>

#include "AppContext.h"
#include "DovraDoc.h"
#include "MessageBoxService.h"
#include "ScreenSupport.h"

namespace {
// The dialog's requests, through the document's request objects.
class CDocFixedChargeHost : public IFixedChargeHost {
 public:
  explicit CDocFixedChargeHost(CDovraDoc& doc) : m_doc(doc) {}
  int GetPerson(int id, CPerson& person) override { return m_doc.Person().GetById(id, person); }
  int GetCharges(int personId, int kind, std::vector<int>& values) override {
    return m_doc.FixedCharge().Get(personId, kind, values);
  }
  int UpdateCharges(int personId, int kind, const std::vector<int>& values) override {
    return m_doc.FixedCharge().UpdateAdd(personId, kind, values);
  }
  std::string ErrorText(int code) override { return AppContext().GetErrorText(code); }

 private:
  CDovraDoc& m_doc;
};
}  // namespace

CFixedChargeDlg::CFixedChargeDlg(QWidget* parent, FixedChargeModel& model)
    : CZvVDialogBase(kTemplateId, parent), m_model(model) {
  setWindowTitle(QString::fromUtf8("固定料金の設定"));
  SetTemplateSize(111, 82);
  auto* kindLabel = new QLabel(QString::fromUtf8("代金の種類（&1）"));
  AddControl(kindLabel, kStaticId, 3, 3, 51, 8);
  AddControl(&m_kind, kIdKind, 3, 13, 50, 86);
  auto* chargesLabel = new QLabel(QString::fromUtf8("固定料金（&2）"));
  AddControl(chargesLabel, kStaticId, 3, 28, 43, 8);
  AddControl(&m_charges, kIdCharges, 3, 38, 50, 41);
  m_btnOK.setText(QString::fromUtf8("OK(&O)"));
  m_btnCancel.setText(QString::fromUtf8("ｷｬﾝｾﾙ(&C)"));
  AddControl(&m_btnOK, kIdOk, 62, 3, 46, 14);
  AddControl(&m_btnCancel, kIdCancel, 62, 20, 46, 14);
  kindLabel->setBuddy(&m_kind);
  chargesLabel->setBuddy(&m_charges);
  m_kind.SetSpeech("代金の種類", 0, 0);
  m_charges.SetSpeechName("固定料金");
  m_charges.SetDigitsOnly(true);
  m_charges.setTabChangesFocus(true);
  QObject::connect(&m_kind, &QComboBox::currentIndexChanged, this, [this] { ExchangeList(false); });
  // Leaving the box keeps what was typed for the kind it shows.
  QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
    if (old == &m_charges) ExchangeList(true);
  });
}

int CFixedChargeDlg::Run(QWidget* parent, CDovraDoc& doc, int personId) {
  CDocFixedChargeHost host(doc);
  // Host and model are declared before the dialog, which keeps a reference to the model, so they
  // outlive it.
  FixedChargeModel model(personId, host);
  if (!model.Load()) return IDCANCEL;
  CFixedChargeDlg dialog(parent, model);
  return dialog.DoModal();
}

bool CFixedChargeDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  // Filling the list would otherwise fire currentIndexChanged and run ExchangeList midway; the
  // first list is shown explicitly below.
  const QSignalBlocker block(&m_kind);
  m_kind.clear();
  for (const char* name : FixedChargeModel::kKindNames) m_kind.addItem(QString::fromUtf8(name));
  m_kind.setCurrentIndex(0);
  setWindowTitle(QString::fromStdString(m_model.Caption()));
  ExchangeList(false);
  return true;
}

void CFixedChargeDlg::ExchangeList(bool save) {
  if (save) {
    // m_nShown, not the combo's current index, names the kind the text belongs to, since the
    // selection may already have moved on. It is -1 until a list has been shown.
    if (m_nShown >= 0) m_model.StoreText(m_nShown, m_charges.Text());
    return;
  }
  const int index = m_kind.currentIndex();
  if (index < 0) return;
  m_nShown = index;
  // This overwrites the box without storing it, so its text must have been taken into the model
  // before.
  m_charges.SetText(m_model.ListText(index));
}

void CFixedChargeDlg::OnOK() {
  // OK can be triggered by key with the focus still in the box, so the text is taken here too.
  ExchangeList(true);
  if (!m_model.Save()) {
    OnCancel();
    return;
  }
  ZvSpeak(FixedChargeModel::kSavedSpeech);
  CZvVDialogBase::OnOK();
}
