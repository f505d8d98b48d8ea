/*
 * Lets the user pick the visits for a receipt, adjust its texts and totals, and print it.
 * OnInitDialog opens the model, fills the controls and sets m_bPrepared, without which the
 * selection handlers do nothing. The model holds the data: TakeData carries the fields into it,
 * and ShowData, ShowTotals and FillListControl carry its results back. OnPrint builds a request,
 * fetches two formats and loads the stored settings; DoPrint then asks for the printer, prints,
 * and either closes the dialog or leads the user to the text that did not fit.
 */
#include "PrintReceiptDlg.h"

#include "FormatPrintRun.h"
#include "MessageBoxService.h"
#include "PrintRecordItems.h"
#include "PrinterSource.h"
#include "PrintSettingFile.h"
#include "PrintSetupDlg.h"
#include "QueuedCall.h"
#include "ScreenSupport.h"
#include "StandardPrintDialog.h"
#include "Trace.h"
#include "VoiceReader.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QSignalBlocker>
#include <QStyle>

#include <cstdio>

namespace {

QLabel* Label(const char* text) { return new QLabel(QString::fromUtf8(text)); }

// Speech has a moment to end before the list changes under the user.
constexpr int kSpeechWaitMs = 3000;

// Spoken names for fields without a caption of their own, indexed like the edit arrays: year,
// month, day, and for the totals treatment, house calls and sundries.
const char* const kIssueNames[3] = {"発行日の年のエディット", "発行日の月のエディット", "発行日の日のエディット"};
const char* const kStartNames[3] = {"開始日の年のエディット", "開始日の月のエディット", "開始日の日のエディット"};
const char* const kEndNames[3] = {"終了日の年のエディット", "終了日の月のエディット", "終了日の日のエディット"};
const char* const kTotalNames[3] = {"治療代の合計のエディット", "往診料の合計のエディット", "雑費の合計のエディット"};

// A value other than centre or right falls back to left. The vertical centre is added because Qt
// takes both directions in one value.
Qt::Alignment QtAlign(unsigned align) {
  if (align == dt::kCenter) return Qt::AlignHCenter | Qt::AlignVCenter;
  if (align == dt::kRight) return Qt::AlignRight | Qt::AlignVCenter;
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// Returns at once without a voice reader.
void WaitForSpeech() {
  if (CVoiceReader* voice = ZvVoice()) voice->WaitRead(kSpeechWaitMs);
}

}  // namespace

// Printer access is a pair of replaceable functions. DoPrint copes with either being empty: no
// getDevice leads to its message about the device, and no runDialog counts as a cancelled print
// dialog.
CPrintReceiptDlg::PrinterAccess CPrintReceiptDlg::SystemPrinters() {
  PrinterAccess access;
  access.getDevice = [](const std::string& printer, int paper, PrinterDevMode& mode) {
    mode = PrintDialogDevMode(PrinterSystem(), printer, paper);
    return true;
  };
  access.runDialog = [](QWidget* parent, const PrinterDevMode& mode) {
    PrintDialogData data;
    return RunPrintDialog(parent, mode, 1, 1, data);
  };
  return access;
}

// The printer name is copied from the current printer at the start. This dialog writes a name back
// to m_current in DoPrint, once the print dialog has given a device.
CPrintReceiptDlg::CPrintReceiptDlg(IReceiptData& data, ReceiptOpening opening, CurrentPrinter& printer,
                                   QWidget* parent)
    : CZvVDialogBase(kTemplateId, parent),
      printers(SystemPrinters()),
      m_btnPrint("印刷(&P)"),
      m_btnSettings("印刷設定(&S)"),
      m_btnClose("閉じる(&C)"),
      m_data(data),
      m_model(data, std::move(opening)),
      m_current(printer),
      m_printerName(printer.name) {
  setWindowTitle(QString::fromUtf8(kTitle));
  SetTemplateSize(340, 272);
  AddControl(Label("発行書名(&1)"), kStaticId, 7, 9, 50, 10);
  AddControl(&m_comboTitle, kIdTitle, 60, 7, 120, 100);
  AddControl(Label("発行日(&2)"), kStaticId, 7, 27, 50, 10);
  const char* const parts[3] = {"年", "月", "日"};
  // The year is wider than month and day, and each caption starts 2 units after its field: the
  // year runs from 60 to 90 with its caption at 92, the month from 105 to 127 with its caption at
  // 129. The control IDs for year, month and day have to be consecutive.
  for (int i = 0; i < 3; ++i) {
    AddControl(&m_editIssue[i], kIdIssueYear + i, 60 + i * 45, 25, i == 0 ? 30 : 22, 12);
    AddControl(Label(parts[i]), kStaticId, (i == 0 ? 92 : 84) + i * 45, 27, 10, 10);
  }
  m_groupTarget.setTitle(QStringLiteral("印刷対象"));
  AddControl(&m_groupTarget, kStaticId, 7, 44, 326, 52);
  m_radioSingle.setText(QString::fromUtf8(CPrintReceiptModel::kSingleCaption));
  m_radioPeriod.setText(QStringLiteral("指定した日の診療分を印刷する(&4)"));
  AddControl(&m_radioSingle, kIdSingle, 15, 56, 200, 12);
  AddControl(&m_radioPeriod, kIdPeriod, 15, 76, 140, 12);
  // Gives fields at 158, 184 and 210, the last ending at 230, which leaves room for the wave mark
  // at 240 and the end date from 252.
  for (int i = 0; i < 3; ++i) {
    AddControl(&m_editStart[i], kIdStartYear + i, 158 + i * 26, 75, i == 0 ? 26 : 20, 12);
  }
  AddControl(Label("～"), kStaticId, 240, 77, 10, 10);
  for (int i = 0; i < 3; ++i) {
    AddControl(&m_editEnd[i], kIdEndYear + i, 252 + i * 26, 75, i == 0 ? 26 : 20, 12);
  }
  AddControl(Label("但し書き(&5)"), kStaticId, 7, 104, 50, 10);
  AddControl(&m_editProviso, kIdProviso, 60, 102, 273, 12);
  m_checkChief.setText(QStringLiteral("主訴・病名も印刷する(&6)"));
  AddControl(&m_checkChief, kIdChief, 7, 120, 150, 12);
  AddControl(Label("追加項目"), kStaticId, 170, 122, 38, 10);
  AddControl(&m_comboAdditional, kIdAdditional, 210, 120, 123, 120);
  AddControl(&m_list, kIdList, 7, 138, 326, 92);
  AddControl(Label("合計"), kStaticId, 7, 238, 30, 10);
  for (int i = 0; i < 3; ++i) AddControl(&m_editTotal[i], kIdTotalTreatment + i, 60 + i * 50, 236, 45, 12);
  AddControl(&m_btnPrint, kIdPrint, 157, 254, 56, 14);
  AddControl(&m_btnSettings, kIdSettings, 217, 254, 56, 14);
  AddControl(&m_btnClose, kIdClose, 277, 254, 56, 14);

  m_comboTitle.setEditable(true);
  for (int i = 0; i < 3; ++i) {
    m_editIssue[i].SetSpeechName(kIssueNames[i]);
    m_editStart[i].SetSpeechName(kStartNames[i]);
    m_editEnd[i].SetSpeechName(kEndNames[i]);
    m_editTotal[i].SetSpeechName(kTotalNames[i]);
    // Leaving a period field can rerun the selection, so eventFilter has to see the focus events
    // of these six fields. The issue date needs no such watch.
    m_editStart[i].installEventFilter(this);
    m_editEnd[i].installEventFilter(this);
  }
  m_list.setAccessibleName(QStringLiteral("診療一覧"));
  m_list.header()->setSectionsClickable(true);

  // The clicked signal comes from the user's action and not from setChecked, so checking the
  // button in OnInitDialog does not start a selection by itself.
  QObject::connect(&m_radioSingle, &QRadioButton::clicked, this, [this] { RunSelection(false); });
  QObject::connect(&m_radioPeriod, &QRadioButton::clicked, this, [this] { RunSelection(true); });
  QObject::connect(&m_checkChief, &QCheckBox::toggled, this, [this] { OnChiefComplaint(); });
  QObject::connect(&m_comboAdditional, &QComboBox::currentIndexChanged, this, [this](int i) { OnAdditional(i); });
  QObject::connect(&m_list, &QTreeWidget::itemChanged, this,
                   [this](QTreeWidgetItem* item, int) { OnListItemChanged(m_list.indexOfTopLevelItem(item)); });
  // The lambda ignores which section was clicked: a click on any column header toggles the one
  // sort order.
  QObject::connect(m_list.header(), &QHeaderView::sectionClicked, this, [this] {
    m_model.ToggleSort();
    Quietly([this] { FillListControl(); });
  });
  QObject::connect(&m_btnPrint, &QPushButton::clicked, this, [this] { OnPrint(); });
  QObject::connect(&m_btnSettings, &QPushButton::clicked, this, [this] { OnPrintSettings(); });
  QObject::connect(&m_btnClose, &QPushButton::clicked, this, [this] { EndDialog(IDCANCEL); });
}

CPrintReceiptDlg::~CPrintReceiptDlg() = default;

bool CPrintReceiptDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  for (int i = 0; i < 3; ++i) {
    // Years take four digits; months and days their calendar range.
    m_editIssue[i].SetRange(0, i == 0 ? 0 : 1, i == 0 ? 0 : i == 1 ? 12 : 31, i == 0 ? 4 : 2);
    m_editStart[i].SetRange(0, i == 0 ? 0 : 1, i == 0 ? 0 : i == 1 ? 12 : 31, i == 0 ? 4 : 2);
    m_editEnd[i].SetRange(0, i == 0 ? 0 : 1, i == 0 ? 0 : i == 1 ? 12 : 31, i == 0 ? 4 : 2);
    m_editTotal[i].SetRange(1, 0, 0, 0);
  }
  m_comboTitle.SetSpeechInfo("発行書名", 1, 100);
  m_editProviso.SetLimitText(80);
  m_editProviso.SetInputMode(1);
  m_list.SetCheckBoxes(true);

  std::string message;
  const CPrintReceiptModel::OpenResult opened = m_model.Open(OleDateTime::GetCurrentTime(), message);
  // Both failures return before m_bPrepared is set, so the selection handlers stay inactive. After
  // a failed patient the lists stay unfilled; after failed templates the titles and additional
  // entries are there already.
  if (opened == CPrintReceiptModel::OpenResult::PatientFailed) {
    Message(message);
    return true;
  }
  for (const std::string& title : CPrintReceiptModel::Titles()) m_comboTitle.AddString(title);
  m_comboTitle.setCurrentIndex(0);
  m_radioSingle.setText(QString::fromStdString(m_model.SingleVisitCaption()));
  m_radioSingle.setChecked(true);
  {
    // Filling an empty combo box and setting its index emit currentIndexChanged, which would call
    // OnAdditional; the blocker holds that back.
    const QSignalBlocker block(m_comboAdditional);
    // The opened list is made wide enough for its longest entry while the closed box keeps its
    // size. With a longest text of 180 pixels and a scroll bar of 16 it becomes 180 + 16 + 32 =
    // 228 pixels.
    int widest = 50;
    for (const AdditionalEntry& entry : m_model.additionalEntries) {
      m_comboAdditional.AddString(entry.text);
      widest = std::max(widest, m_comboAdditional.fontMetrics().horizontalAdvance(QString::fromStdString(entry.text)));
    }
    m_comboAdditional.view()->setMinimumWidth(widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 32);
    m_comboAdditional.setCurrentIndex(0);
  }
  if (opened == CPrintReceiptModel::OpenResult::TemplatesFailed) {
    Message(message);
    return true;
  }
  // The fields must show the model before the first selection, because RunSelection starts by
  // reading them back; empty fields would wipe out the model's texts and dates.
  ShowData();
  // Has to come before RunSelection, which returns at once while this is false.
  m_bPrepared = true;
  RunSelection(false);
  LoadSettings();
  return true;
}

void CPrintReceiptDlg::setVisible(bool visible) {
  CZvVDialogBase::setVisible(visible);
  // The title is where the user starts: the activation brings the focus
  // there (given before, it would be announced twice).
  if (visible) m_comboTitle.setFocus(Qt::OtherFocusReason);
}

// --- data between the model and the controls ----------------------------------------

void CPrintReceiptDlg::ShowData() {
  m_comboTitle.setEditText(QString::fromStdString(m_model.title));
  for (int i = 0; i < 3; ++i) {
    m_editIssue[i].SetText(m_model.issue[i]);
    m_editStart[i].SetText(m_model.start[i]);
    m_editEnd[i].SetText(m_model.end[i]);
  }
  m_editProviso.SetText(m_model.proviso);
  ShowTotals();
}

void CPrintReceiptDlg::ShowTotals() {
  for (int i = 0; i < 3; ++i) m_editTotal[i].SetText(m_model.totals[i]);
}

// Takes all fields, disabled period fields included, and the totals as the user left them. Call it
// before a model step that depends on what was typed.
void CPrintReceiptDlg::TakeData() {
  m_model.title = m_comboTitle.currentText().toStdString();
  for (int i = 0; i < 3; ++i) {
    m_model.issue[i] = m_editIssue[i].Text();
    m_model.start[i] = m_editStart[i].Text();
    m_model.end[i] = m_editEnd[i].Text();
    m_model.totals[i] = m_editTotal[i].Text();
  }
  m_model.proviso = m_editProviso.Text();
  m_model.SetChiefComplaint(m_checkChief.isChecked());
}

// Runs a fill with the voice switched off, so that rebuilding the list is not read out. The
// earlier state is put back instead of a fixed one: a voice that was off stays off.
template <class Fill>
void CPrintReceiptDlg::Quietly(Fill fill) {
  CVoiceReader* voice = ZvVoice();
  const int reading = voice ? voice->GetRead() : 0;
  if (voice) voice->SetRead(0);
  fill();
  if (voice) voice->SetRead(reading);
}

// Rebuilds columns and rows from the model. Two guards keep this from looking like user input: the
// blocker holds back the list's signals, and m_bFilling makes OnListItemChanged return.
void CPrintReceiptDlg::FillListControl() {
  m_bFilling = true;
  const QSignalBlocker block(m_list);
  m_list.DeleteAllItems();
  m_list.setColumnCount(0);
  const std::vector<ReceiptListColumn> columns = m_model.Columns();
  for (std::size_t c = 0; c < columns.size(); ++c)
    m_list.InsertColumn(static_cast<int>(c), columns[c].header, columns[c].width);
  for (int row = 0; row < m_model.RowCount(); ++row) {
    const std::vector<std::string> cells = m_model.RowCells(row);
    // Inserting the row already sets its first cell, so the loop below writes text from column 1
    // on but sets the alignment from column 0. A row without cells still gets its line, which
    // keeps row numbers equal to the model's.
    m_list.InsertItem(row, cells.empty() ? std::string() : cells[0]);
    for (std::size_t c = 0; c < cells.size() && c < columns.size(); ++c) {
      if (c > 0) m_list.SetItemText(row, static_cast<int>(c), cells[c]);
      m_list.topLevelItem(row)->setTextAlignment(static_cast<int>(c), QtAlign(columns[c].align));
    }
    m_list.SetItemData(row, m_model.RowId(row));
    m_list.SetCheck(row, m_model.RowChecked(row));
  }
  m_bFilling = false;
}

// --- selections ------------------------------------------------------------------------

void CPrintReceiptDlg::EnablePeriod(bool on) {
  for (int i = 0; i < 3; ++i) {
    m_editStart[i].setEnabled(on);
    m_editEnd[i].setEnabled(on);
  }
}

// Speech is given time to end, then the fields go into the model, then the model selects. Reading
// the fields first matters because the period dates come from them.
void CPrintReceiptDlg::RunSelection(bool period) {
  if (!m_bPrepared) return;
  EnablePeriod(period);
  WaitForSpeech();
  TakeData();
  std::string message;
  const bool ok = period ? m_model.SelectPeriod(message) : m_model.SelectSingle(message);
  // The selection may have changed the proviso in the model. Proviso, list and totals are shown
  // even after a failure, so the screen agrees with the model before the message comes up.
  m_editProviso.SetText(m_model.proviso);
  Quietly([this] { FillListControl(); });
  ShowTotals();
  if (!ok) Message(message);
}

// Merely watches: the event is passed on to the base class whatever was done here.
bool CPrintReceiptDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // A box or menu coming up does not move the focus inside the dialog.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      for (int i = 0; i < 3; ++i) {
        if (watched == &m_editStart[i]) OnPeriodFieldLeft(m_editStart[i]);
        if (watched == &m_editEnd[i]) OnPeriodFieldLeft(m_editEnd[i]);
      }
    }
  }
  return CZvVDialogBase::eventFilter(watched, event);
}

void CPrintReceiptDlg::OnPeriodFieldLeft(CZvIntegerEdit& edit) {
  if (!m_bPrepared || !m_radioPeriod.isChecked()) return;
  // The field's own range check runs after the focus change: its message
  // is the one the user gets.
  QPointer<CZvIntegerEdit> field = &edit;
  PostCall(this, [this, field] {
    // The conditions are tested again because things may have changed since the focus left. A
    // click on the single-visit button, for example, first takes the focus from the field and then
    // switches the choice, and the period must not be run after that.
    if (!field || field->IsRangeError() || !m_radioPeriod.isChecked()) return;
    if (field->Text().empty()) {
      Message(CPrintReceiptModel::kDateBlank);
      // The message box runs its own event loop, so the field is tested once more before it gets
      // the focus back.
      if (field) field->setFocus(Qt::OtherFocusReason);
      return;
    }
    TakeData();
    // While the model does not find the period complete, nothing happens and no message appears,
    // so the user can go on to the next field.
    if (m_model.PeriodComplete()) RunSelection(true);
  });
}

void CPrintReceiptDlg::OnListItemChanged(int row) {
  // The row is -1 when the item is not a top-level one of the list.
  if (m_bFilling || row < 0 || row >= m_model.RowCount()) return;
  const bool checked = m_list.GetCheck(row);
  // The signal also comes for changes of text or alignment. If the box agrees with the model, it
  // was no check change and the totals stay as they are.
  if (checked == m_model.RowChecked(row)) return;
  // ShowTotals below rewrites the three fields from the model, so amounts typed by hand have to be
  // taken in first or they would be lost.
  for (int i = 0; i < 3; ++i) m_model.totals[i] = m_editTotal[i].Text();
  const std::string speech = m_model.SetRowCheck(row, checked);
  ShowTotals();
  if (!speech.empty()) ZvSpeak(speech);
}

// The list is refilled because its columns and cells come from the model, which has just been told
// of the new choice.
void CPrintReceiptDlg::OnChiefComplaint() {
  m_model.SetChiefComplaint(m_checkChief.isChecked());
  Quietly([this] { FillListControl(); });
}

void CPrintReceiptDlg::OnAdditional(int index) {
  if (!m_bPrepared) return;
  std::string speech;
  std::string message;
  const bool ok = m_model.SelectAdditional(index, speech, message);
  // The announcement is spoken and given time to end before the list is rebuilt; a failure message
  // comes last, when the result is on the screen.
  ZvSpeak(speech);
  WaitForSpeech();
  Quietly([this] { FillListControl(); });
  ShowTotals();
  if (!ok) Message(message);
}

// --- printing --------------------------------------------------------------------------

void CPrintReceiptDlg::LoadSettings() {
  CPrintSettingFile file(m_settingsFolder);
  m_settings.Clear();
  // Receipts are A4 until the user chooses another paper.
  file.Load(kSettingsSection, m_settings, kA4Paper);
  // An item that is missing or has no value leaves the member as it was.
  if (const DataItem* paper = m_settings.Find("Paper"); paper && paper->HasValue()) m_nPaper = paper->GetInt();
  int left = 0;
  int top = 0;
  // The offset is stored as one text, left then top: "5,-3" gives 5 and -3. Both numbers must be
  // readable; "5" alone yields one and leaves both offsets unchanged.
  if (const DataItem* offset = m_settings.Find("Offset"); offset && offset->HasValue() &&
                                                           std::sscanf(offset->GetText().c_str(), "%d,%d", &left, &top) == 2) {
    m_nLeftOffset = left;
    m_nTopOffset = top;
  }
}

void CPrintReceiptDlg::OnPrint() {
  TakeData();
  ReceiptRequest request;
  std::string message;
  if (!m_model.BuildRequest(request, message)) {
    Message(message);
    return;
  }
  DataItemMapMap header;
  DataItemMapMap list;
  // Pairs each format number with the map it fills. Both must arrive before printing starts, and
  // the first failure ends the attempt.
  for (auto [kind, format] : {std::pair{CPrintReceiptModel::kHeaderFormat, &header},
                              std::pair{CPrintReceiptModel::kListFormat, &list}}) {
    const int code = m_data.GetPrintFormat(kind, *format);
    // The dialog stays open with what the user set: the fetch can be tried again.
    if (code != 0) {
      Message(m_data.ErrorText(code));
      return;
    }
  }
  // Reads the settings again so that printing starts from the stored paper and offset. DoPrint
  // also sets m_nPaper from the print dialog but does not save it, so that choice would otherwise
  // carry over.
  LoadSettings();
  DoPrint(request, header, list);
}

void CPrintReceiptDlg::DoPrint(const ReceiptRequest& request, const DataItemMapMap& header,
                               const DataItemMapMap& list) {
  // The engine is prepared before a printer is asked for; if that fails there is just a beep, and
  // no print dialog opens.
  if (!m_engine.Init(m_model, m_model.Patient(), request, header, list, m_nLeftOffset, m_nTopOffset)) {
    QApplication::beep();
    return;
  }
  PrinterDevMode mode;
  if (!printers.getDevice || !printers.getDevice(m_printerName, m_nPaper, mode)) {
    Message(kNoDeviceText);
    return;
  }
  WriteTrace("[CPrintReceiptDlg::DoPrint] 用紙サイズ = %d\n", m_nPaper);
  CZvWaitCursor wait;
  std::unique_ptr<CQtPrintDevice> device = printers.runDialog ? printers.runDialog(this, mode) : nullptr;
  // No device means the print dialog was given up: this dialog stays open and the current printer
  // unchanged.
  if (!device) return;
  QPrinter& printer = device->Printer();
  const QPageSize page = printer.pageLayout().pageSize();
  // Printing to a file names no printer: the current one stays.
  if (!printer.printerName().isEmpty()) m_printerName = printer.printerName().toStdString();
  // A page size without a Windows paper number gives 0, and the former number is then kept. A4
  // gives 9.
  if (page.windowsId() > 0) m_nPaper = page.windowsId();
  // The choice is recorded before printing, so it holds even if the print fails.
  m_current.name = m_printerName;
  m_current.paperSize = m_nPaper;
  SavePrinterName(m_printerName);

  ReceiptPrintData data;
  data.dc = device.get();
  data.formName = page.name().toStdString();
  // The width is passed in tenths of a millimetre: 210 mm for A4 becomes 2100.
  data.paperWidth = static_cast<int>(page.size(QPageSize::Millimeter).width() * 10);
  const bool printed = m_engine.Print(data);
  // The device is released before the dialog ends or a message appears. The pointer in data.dc is
  // not valid after this.
  device.reset();
  if (printed) {
    EndDialog(IDOK);
    return;
  }
  // Two failures are followed up here, a missing printer and a text that does not fit; other
  // results leave the dialog open without a word.
  if (m_engine.GetResult() == CPrintReceipt::Result::NoDeviceContext) Message(kNoPrinterText);
  if (m_engine.GetResult() != CPrintReceipt::Result::TextDoesNotFit) return;
  // Only the clinic's own texts are mended there, each under its field's
  // name; the dialog's own texts are mended here.
  PrintItemList overruns;
  QWidget* field = nullptr;
  // The two lists run in parallel: one tells whether the text at a position overran, the other
  // gives the ID of that position. The loop stops at the shorter one.
  for (std::size_t i = 0; i < m_engine.headerItems.size() && i < m_engine.HeaderItems().size(); ++i) {
    if (!m_engine.headerItems[i].HasOverrun()) continue;
    const int id = m_engine.HeaderItems()[i].id;
    // The first of the dialog's own texts that overran is remembered; a later one does not replace
    // it.
    if (!field && id == CPrintReceipt::kIdTitle) field = &m_comboTitle;
    if (!field && id == CPrintReceipt::kIdProviso) field = &m_editProviso;
    const std::string clinicField = CPrintReceipt::ClinicFieldName(id);
    if (clinicField.empty()) continue;
    overruns.push_back(m_engine.headerItems[i]);
    overruns.back().name = clinicField;
  }
  // Clinic texts go first. If the title and a clinic text are both too long, only the clinic
  // editor is called, and the title gets its turn at the next print.
  if (!overruns.empty()) {
    if (editClinicInfo) editClinicInfo(overruns);
  } else if (field) {
    field->setFocus(Qt::OtherFocusReason);
  }
}

void CPrintReceiptDlg::OnPrintSettings() {
  CPrintSetupDlg dialog(m_current, this);
  dialog.SetPrinterName(m_printerName);
  dialog.SetPaperSize(m_nPaper);
  dialog.SetShift(m_nLeftOffset, m_nTopOffset);
  // A cancelled setup leaves both the members and the settings file as they were.
  if (dialog.DoModal() != IDOK) return;
  m_printerName = dialog.PrinterName();
  m_nPaper = dialog.PaperSize();
  m_nLeftOffset = dialog.ShiftLeft();
  m_nTopOffset = dialog.ShiftTop();
  CPrintSettingFile file(m_settingsFolder);
  // The items are changed within the loaded settings, so the others are saved along with them. The
  // offset is written in the "left,top" form that LoadSettings parses; the printer name is not
  // among the items set here.
  SetLongItem(m_settings, "Paper", m_nPaper);
  SetTextItem(m_settings, "Offset", std::to_string(m_nLeftOffset) + "," + std::to_string(m_nTopOffset));
  file.Save(kSettingsSection, m_settings);
}

void CPrintReceiptDlg::Message(const std::string& text) { ZvMessageBox(this, text); }
