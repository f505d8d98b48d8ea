/*
 * Shows the printers, papers and shifts held by the model and passes the user's actions back to
 * it. The caller's values go into the model before the dialog opens, OnInitDialog fills the
 * controls from it, and a change of printer refills the paper list. Nothing reaches the program's
 * current printer until OnOK.
 */
#include "PrintSetupDlg.h"

#include "MessageBoxService.h"
#include "QueuedCall.h"
#include "WindowHelpers.h"

#include <QLabel>
#include <QSignalBlocker>

namespace {

QLabel* Label(const char* text) { return new QLabel(QString::fromUtf8(text)); }

}  // namespace

CPrintSetupDlg::CPrintSetupDlg(CurrentPrinter& current, QWidget* parent, IPrinterSource* source)
    : CZvVDialogBase(kTemplateId, parent),
      m_btnProperty("プロパティ(&P)"),
      m_current(current),
      m_model(source ? *source : PrinterSystem()) {
  // These are only starting values: the setters can replace them up to the moment OnInitDialog
  // opens the model.
  m_model.printerName = current.name;
  m_model.paperSize = current.paperSize;
  setWindowTitle("印刷設定");
  SetTemplateSize(230, 118);
  AddControl(Label("プリンタ"), kStaticId, 7, 9, 50, 10);
  AddControl(&m_comboPrinter, kIdPrinterList, 60, 7, 163, 100);
  AddControl(Label("用紙サイズ"), kStaticId, 7, 27, 50, 10);
  AddControl(&m_comboPaper, kIdPaperList, 60, 25, 163, 100);
  AddControl(&m_btnProperty, kIdProperty, 163, 43, 60, 14);
  m_groupShift.setTitle("印刷位置の調整");
  AddControl(&m_groupShift, kStaticId, 7, 62, 216, 30);
  AddControl(Label("上"), kStaticId, 17, 76, 12, 10);
  AddControl(&m_editTop, kIdShiftTop, 31, 74, 30, 12);
  AddControl(Label("mm"), kStaticId, 64, 76, 16, 10);
  AddControl(Label("左"), kStaticId, 97, 76, 12, 10);
  AddControl(&m_editLeft, kIdShiftLeft, 111, 74, 30, 12);
  AddControl(Label("mm"), kStaticId, 144, 76, 16, 10);
  AddControl(&m_btnOK, kIdOk, 113, 98, 52, 14);
  AddControl(&m_btnCancel, kIdCancel, 171, 98, 52, 14);
  m_btnOK.setText("OK(&O)");
  m_btnCancel.setText("ｷｬﾝｾﾙ(&C)");

  QObject::connect(&m_comboPrinter, &QComboBox::currentIndexChanged, this,
                   [this](int index) { OnPrinterChanged(index); });
  QObject::connect(&m_btnProperty, &QPushButton::clicked, this, [this] { OnProperty(); });
}

CPrintSetupDlg::~CPrintSetupDlg() = default;

bool CPrintSetupDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  if (!m_model.Open()) {
    ZvMessageBox(this, "プリンタ一覧が取得できません。");
    // The closing is queued, so that the dialog ends after its initialisation has returned and not
    // in the middle of it.
    PostCall(this, [this] { EndDialog(IDCANCEL); });
    return true;
  }
  {
    // Adding the first entry to an empty combo box makes it current and signals a change.
    // Unblocked, that would run OnPrinterChanged with index 0 and replace the printer the model
    // has just picked.
    const QSignalBlocker block(m_comboPrinter);
    for (const std::string& name : m_model.Printers()) m_comboPrinter.addItem(QString::fromStdString(name));
    m_comboPrinter.setCurrentIndex(m_model.PrinterSelection());
  }
  if (!m_model.PapersLoaded()) ZvMessageBox(this, "用紙サイズ一覧が取得できません。");
  ShowPapers();
  for (CZvIntegerEdit* edit : {&m_editTop, &m_editLeft}) edit->SetRange(1, 0, -1, 4);
  m_editLeft.SetText(std::to_string(m_model.shiftLeft));
  m_editTop.SetText(std::to_string(m_model.shiftTop));
  m_comboPrinter.setFocus();
  return false;
}

void CPrintSetupDlg::ShowPapers() {
  const QSignalBlocker block(m_comboPaper);
  m_comboPaper.clear();
  // The entries keep the model's order, because OnOK hands the bare combo index to Confirm, which
  // uses it as an index into the same list.
  for (const PaperEntry& paper : m_model.Papers())
    m_comboPaper.addItem(QString::fromStdString(paper.text), paper.code);
  // An index of -1 leaves the box without a selection, as when the printer does not offer the
  // wanted paper.
  m_comboPaper.setCurrentIndex(m_model.PaperSelection());
}

void CPrintSetupDlg::OnPrinterChanged(int index) {
  if (!m_model.SelectPrinter(index)) {
    ZvMessageBox(this, "用紙サイズ一覧が取得できません。");
    return;
  }
  ShowPapers();
}

void CPrintSetupDlg::OnProperty() {
  if (!m_model.ShowPrinterProperties(this)) return;
  // The chosen paper may be absent from the list; the selection is then -1, and Confirm keeps the
  // paper size the model has already taken.
  m_comboPaper.setCurrentIndex(m_model.PaperSelection());
}

void CPrintSetupDlg::OnOK() {
  // Confirm must come first: it moves the choice from the controls into the model, from which the
  // lines below copy it.
  m_model.Confirm(m_comboPrinter.currentIndex(), m_comboPaper.currentIndex(), m_editLeft.Text(), m_editTop.Text());
  m_current.name = m_model.printerName;
  m_current.paperSize = m_model.paperSize;
  SavePrinterName(m_model.printerName);
  CZvVDialogBase::OnOK();
}
