/*
 * Runs a modal dialog that prints one sheet of cards from a chosen template. The opener sets
 * template and title, OnInitDialog loads the print settings and the fitting sheets into the model,
 * and OnOK fetches the format, hands it to a print engine and closes the dialog after a successful
 * print. A failed print goes to AfterFailedPrint, which leaves the dialog open for another try.
 * The model carries template, printer, paper and shift through these steps.
 */
#include "PrintCardDlg.h"

#include "PrintScreenHost.h"
#include "VoiceReader.h"
#include "FormatPrintRun.h"
#include "MessageBoxService.h"
#include "PrintScreenSupport.h"
#include "QueuedCall.h"
#include "Trace.h"

CPrintCardDlg::CPrintCardDlg(IPrintScreenHost& app, CDovraDoc& document, QWidget* parent)
    : CZvVDialogBase(kTemplateId, parent),
      m_btnPrintSetup("印刷設定(&S)"),
      m_app(app),
      m_source(document) {
  m_model.printerName = app.PrinterName();
  SetTemplateSize(260, 132);
  // This text stands until OnInitDialog has loaded the sheets and puts the model's guidance in its
  // place.
  m_staticGuidance.setText("用紙をXXXに設定してください。");
  m_staticGuidance.setWordWrap(true);
  m_staticSheets.setWordWrap(true);
  m_staticSheets.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  AddControl(&m_staticGuidance, kIdGuidance, 7, 7, 246, 20);
  AddControl(&m_staticSheets, kIdSheetList, 17, 31, 236, 70);
  AddControl(&m_btnOK, kIdOk, 85, 110, 52, 14);
  AddControl(&m_btnPrintSetup, kIdPrintSetup, 143, 110, 52, 14);
  AddControl(&m_btnCancel, kIdCancel, 201, 110, 52, 14);
  m_btnOK.setText("印刷(&P)");
  m_btnCancel.setText("ｷｬﾝｾﾙ(&C)");
  QObject::connect(&m_btnPrintSetup, &QPushButton::clicked, this, [this] { OnButtonPrintSetup(); });
}

CPrintCardDlg::~CPrintCardDlg() = default;

// The id is also the one AfterFailedPrint gives to UpdateTemplate, so corrected texts are stored
// under whatever is set here.
void CPrintCardDlg::SetTemplate(int kind, const std::string& name, int id) {
  m_model.kind = kind;
  m_model.templateName = name;
  m_model.templateId = id;
}

bool CPrintCardDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  WriteTrace("[CPrintCardDlg::OnInitDialog] kind = %d  name = %s\n", m_model.kind, m_model.templateName.c_str());
  setWindowTitle(QString::fromStdString(m_strTitle));
  m_model.LoadPrintSettings(m_app.PrintSettings());
  if (!m_model.LoadSheets(m_app.CardSheets())) {
    ZvMessageBox(this, CPrintCardModel::kNoSheetsText);
    // The close is queued so that the dialog ends after its initialization has returned, not in
    // the middle of it.
    PostCall(this, [this] { EndDialog(IDCANCEL); });
    return true;
  }
  const std::string sheets = m_model.SheetListText();
  m_staticGuidance.setText(QString::fromUtf8(CPrintCardModel::kGuidanceText));
  m_staticSheets.setText(QString::fromStdString(sheets));
  // The print button tells a screen reader what the dialog shows around it.
  m_btnOK.setAccessibleDescription(QString::fromUtf8(CPrintCardModel::kGuidanceText) + "\n" +
                                   QString::fromStdString(sheets));
  if (m_app.Voice().IsPCTalker()) {
    m_app.Voice().ReadText(m_strTitle, 1, 0);
    m_app.Voice().ReadText(CPrintCardModel::kGuidanceText, 0, 0);
    m_app.Voice().ReadText(sheets, 0, 0);
  }
  m_btnOK.setFocus();
  // False tells the framework, in the MFC manner, that the focus has been set here already.
  return false;
}

void CPrintCardDlg::OnButtonPrintSetup() {
  // Nothing is copied back afterwards: the save below relies on the setup having put the user's
  // choice into these model fields. A cancelled setup leaves the stored settings alone.
  if (!RunScreenPrintSetup(m_app, this,
                           {m_model.printerName, m_model.paperSize, m_model.shiftX, m_model.shiftY}))
    return;
  m_model.SavePrintSettings(m_app.PrintSettings());
}

void CPrintCardDlg::OnOK() {
  PrintFormatSet set;
  std::string message;
  // The model decides how a failed fetch ends: the message is shown in both cases, but kClose also
  // ends the dialog as cancelled. Only kReady goes on to the printing.
  switch (m_model.FetchFormat(m_source, set, message)) {
    case CPrintCardModel::Fetch::kStayOpen: ZvMessageBox(this, message); return;
    case CPrintCardModel::Fetch::kClose:
      ZvMessageBox(this, message);
      EndDialog(IDCANCEL);
      return;
    case CPrintCardModel::Fetch::kReady: break;
  }
  CFormatPrint engine(CFormatPrint::kLayoutCards);
  // The same card fills the whole sheet, so the engine gets no data callback and one page is
  // enough.
  engine.SetFormat(this, set, m_model.shiftX, m_model.shiftY, nullptr);
  const FormatPrintOutcome outcome = RunFormatPrint(this, engine, m_model.printerName, m_model.paperSize, 1);
  if (outcome.status == FormatPrintOutcome::kPrinted) {
    TakePrintedPrinter(m_app, outcome, {m_model.printerName, m_model.paperSize, m_model.shiftX, m_model.shiftY});
    EndDialog(IDOK);
    return;
  }
  // A status that is neither printed nor failed ends here in silence, with the dialog still open.
  if (outcome.status == FormatPrintOutcome::kFailed) AfterFailedPrint(engine.LastResult(), engine.items, set.values);
}

void CPrintCardDlg::AfterFailedPrint(int lastResult, const PrintItemList& items, const DataItemMap& values) {
  switch (StepAfterFailure(lastResult)) {
    case PrintFailureStep::kNoPrinterMessage: ZvMessageBox(this, kNoPrinterText); break;
    case PrintFailureStep::kJobRefusedMessage: TellJobRefused(this); break;
    case PrintFailureStep::kPrintSetup: OnButtonPrintSetup(); break;
    case PrintFailureStep::kCorrectText: {
      // The editor works on a copy, so giving up leaves the values as they were. A confirmed edit
      // goes to the server, and the next OnOK fetches the format again instead of reusing this
      // set.
      DataItemMap edited = values;
      if (!editTemplate ||
          !editTemplate(m_app.MainWindow(), m_model.templateId, m_model.templateName,
                        items, edited))
        break;
      if (m_source.UpdateTemplate(m_model.templateId, edited) != 0) {
        WriteTrace("[CPrintCardDlg::SavePrintParam] 印刷雛型更新失敗\n");
        ZvMessageBox(this, m_source.LastErrorText());
      }
      break;
    }
    case PrintFailureStep::kNothing: break;
  }
}
