/*
 * Shows one patient's form, in the data pane or in a window of its own, and saves it through the
 * document. A patient arrives by the selection hint or by ShowRecord, StartNewRecord or
 * InitialUpdateNew; each puts the record into m_model, clears m_bInitialized and calls
 * OnInitialUpdate, which builds the template item boxes and then fills the form. On the way back
 * ReadForm gathers the texts, the model checks and stores them, and DoSave sends the record and
 * tells the other views. m_bOwnFrame decides the title, the close button and what follows a save.
 */
#include "PersonalView.h"

#include "NumericItemText.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "ClientSocket.h"
#include "DovraIniFile.h"
#include "DovraIds.h"
#include "EditCommands.h"
#include "MailSender.h"
#include "MessageBoxService.h"
#include "ScreenSupport.h"
#include "StringFormat.h"
#include "TextHelpers.h"
#include "Trace.h"
#include "VoiceReader.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "YubinUtil.h"
#include "ZvInputScope.h"
#include "ZvKeyRouter.h"
#include "ZvTypedKey.h"

using namespace dovra;

namespace {

constexpr int kLabelX = 7;
constexpr int kLabelWidth = 48;
constexpr int kRowHeight = 12;
constexpr int kGapBelowLabel = 2;
constexpr int kGapBelowEdit = 6;
constexpr int kMinLabelWidth = 100;
constexpr int kFixedLimitName = 100;
constexpr int kFixedLimitAddress = 200;
constexpr int kFixedLimitEmail = 256;
// Room for seven digits and the hyphen, as in "123-4567".
constexpr int kPostalDigits = 8;
constexpr int kPhoneDigits = 16;

std::string TextOf(const QComboBox& box) { return box.currentText().toStdString(); }

// Pixels to dialog units (rounded up), for the form's height.
int PixelsToUnitsY(int pixels) {
  // A vertical dialog unit is an eighth of the font's base height. With a base height of 16, 101
  // pixels are 50.5 units and give (808 + 15) / 16 = 51, so the form does not end up a fraction
  // too short.
  const DialogBaseUnits units;
  return (pixels * 8 + units.cy - 1) / units.cy;
}

}  // namespace

CPersonalView::CPersonalView(IPersonalViewHost& app, CDovraDoc& document, QWidget* parent)
    : CZvFormViewBase(kTemplateId, parent), m_app(app), m_doc(document) {
  // The form takes the focus when it is shown or its pane is entered, never
  // by Tab: Tab goes from field to field.
  setFocusPolicy(Qt::ClickFocus);
  setAccessibleName(QString::fromUtf8(kScreenName));
  BuildForm();
  // From here on OnUpdate can be called, so the form has to be built first. The host and the
  // document are kept by reference and must outlive the view.
  m_doc.AddView(this);
  // The signal covers the whole application, so OnFocusChanged sorts out which moves concern this
  // form. Naming this as the receiver ends the connection with the view.
  QObject::connect(qApp, &QApplication::focusChanged, this,
                   [this](QWidget* old, QWidget* now) { OnFocusChanged(old, now); });
}

CPersonalView::~CPersonalView() {
  // Signed off first, so that no hint reaches a view whose boxes are already gone.
  m_doc.RemoveView(this);
  DestroyOptionalItems();
}

PaneViewFactory CPersonalView::PaneFactory(IPersonalViewHost& app) {
  return [&app](CDovraDoc& doc) -> QWidget* { return new CPersonalView(app, doc); };
}

QLabel* CPersonalView::AddLabel(const char* text, int x, int y, int cx, bool right) {
  auto* label = new QLabel(QString::fromUtf8(text));  // owned by the form
  if (right) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  AddControl(label, kStaticId, x, y, cx, kRowHeight);
  return label;
}

void CPersonalView::BuildForm() {
  SetTemplateSize(328, 231);
  // Hidden helpers of the layout first: they take no part in the tab order.
  m_frame.setFrameShape(QFrame::Box);
  // Only their geometry matters: CreateOptionalItems stacks the template items from the lower edge
  // of m_frame, takes left edges and widths from the template label and box, and stretches
  // m_marker over the result.
  AddControl(&m_frame, kIdFrame, 7, 24, 313, 172)->hide();
  AddControl(&m_marker, kIdMarker, 7, 197, 313, 1)->hide();
  m_templateLabel.setText("Static");
  AddControl(&m_templateLabel, kIdTemplateLabel, 15, 199, 249, 8)->hide();
  AddControl(&m_templateEdit, kIdTemplateEdit, 15, 208, 249, 12)->hide();

  AddLabel("診察券番号", kLabelX, 11, kLabelWidth);
  m_cardNumber.setFrameStyle(QFrame::Panel | QFrame::Sunken);
  AddControl(&m_cardNumber, kIdCardNumber, 59, 11, 49, 12);

  struct TextField {
    const char* label;
    CZvEdit* edit;
    int id, y, cx, limit, mode;
  };
  // Label and box share the row's y. The calls run from top to bottom because the tab order
  // follows the order in which controls are added.
  const auto addText = [this](const TextField& f) {
    AddLabel(f.label, kLabelX, f.y, kLabelWidth);
    f.edit->SetLimitText(f.limit);
    f.edit->SetInputMode(f.mode);
    AddControl(f.edit, f.id, 59, f.y, f.cx, kRowHeight);
  };
  addText({"名前", &m_name, kIdName, 24, 214, kFixedLimitName, 1});
  addText({"フリガナ", &m_furigana, kIdFurigana, 37, 214, kFixedLimitName, 2});
  m_postalCode.SetRange(1, 0, 0, kPostalDigits);
  addText({"郵便番号", &m_postalCode, kIdPostalCode, 50, 38, kPostalDigits, 0});
  addText({"住所１", &m_address1, kIdAddress1, 63, 214, kFixedLimitAddress, 1});
  addText({"住所２", &m_address2, kIdAddress2, 76, 214, kFixedLimitAddress, 1});
  m_phone.SetRange(1, 0, 0, kPhoneDigits);
  addText({"電話番号", &m_phone, kIdPhone, 89, 68, kPhoneDigits, 0});
  m_phone2.SetRange(1, 0, 0, kPhoneDigits);
  addText({"電話番号２", &m_phone2, kIdPhone2, 102, 68, kPhoneDigits, 0});
  addText({"Ｅメール", &m_email, kIdEmail, 115, 214, kFixedLimitEmail, 0});

  AddLabel("生年月日", kLabelX, 129, kLabelWidth);
  m_year.SetRange(0, 0, 0, 4);
  AddControl(&m_year, kIdYear, 59, 129, 24, 12);
  AddLabel("年", 85, 129, 10, false);
  m_month.SetRange(0, 0, 0, 2);
  AddControl(&m_month, kIdMonth, 97, 129, 16, 12);
  AddLabel("月", 115, 129, 10, false);
  m_day.SetRange(0, 0, 0, 2);
  AddControl(&m_day, kIdDay, 127, 129, 16, 12);
  AddLabel("日", 145, 129, 10, false);
  AddLabel("年齢", 158, 129, 24);
  m_age.setReadOnly(true);
  AddControl(&m_age, kIdAge, 184, 129, 19, 12);
  AddLabel("歳", 205, 129, 10, false);
  // The boxes of the date row are named for what they hold.
  m_year.setAccessibleName("生年月日 年");
  m_month.setAccessibleName("生年月日 月");
  m_day.setAccessibleName("生年月日 日");
  m_age.setAccessibleName("年齢");

  AddLabel("性別", kLabelX, 142, kLabelWidth);
  for (const char* sex : PersonFormModel::kSexEntries) m_sex.AddString(sex);
  m_sex.SetSpeech("性別", 0, 0);
  AddControl(&m_sex, kIdSex, 59, 142, 29, 12);
  AddLabel("血液型", 90, 142, 26);
  for (const char* blood : PersonFormModel::kBloodTypes) m_blood.AddString(blood);
  m_blood.SetSpeech("血液型", 0, 0);
  AddControl(&m_blood, kIdBlood, 117, 142, 29, 12);
  AddLabel("Ｒｈ", 148, 142, 14);
  for (const char* rh : PersonFormModel::kRhTypes) m_rh.AddString(rh);
  m_rh.SetSpeech("Ｒｈ", 0, 0);
  AddControl(&m_rh, kIdRh, 164, 142, 39, 12);

  AddLabel("職業", kLabelX, 155, kLabelWidth);
  m_job.setEditable(true);
  // Qt must not add typed entries by itself: AddJob does that, for the list and the settings file
  // together.
  m_job.setInsertPolicy(QComboBox::NoInsert);
  m_job.SetSpeech("職業", 1, 0);
  AddControl(&m_job, kIdJob, 59, 155, 144, 12);
  m_job.installEventFilter(this);
  if (m_job.lineEdit()) m_job.lineEdit()->installEventFilter(this);

  addText({"紹介者", &m_introducer, kIdIntroducer, 168, 144, kFixedLimitName, 1});
  addText({"備考", &m_note, kIdNote, 181, 214, kFixedLimitName, 1});

  m_save.setText("保存(&S)");
  AddControl(&m_save, kIdSave, 215, 5, 50, 14);
  m_close.setText("閉じる(&C)");
  AddControl(&m_close, kIdClose, 270, 5, 50, 14);
  QObject::connect(&m_save, &QPushButton::clicked, this, [this] { OnSave(); });
  QObject::connect(&m_close, &QPushButton::clicked, this, [this] { CloseView(); });

  for (QLineEdit* date : {&m_year, &m_month, &m_day}) date->installEventFilter(this);
  // Buttons stand top right but come last in the tab order.
  QWidget::setTabOrder(&m_note, &m_save);
  QWidget::setTabOrder(&m_save, &m_close);
}

// --- record in, record out ----------------------------------------------------

void CPersonalView::SetData(const CPerson& person) {
  WriteTrace("[CPersonalView::SetData] Enter...\n");
  m_model.SetData(person);
}

bool CPersonalView::PrepareNewRecord(int templateId) {
  // The blank record is in place before the request, so a template that can't be fetched still
  // leaves a form with the fixed fields; the callers here open it after the message.
  m_model.PrepareNewRecord(templateId);
  if (templateId <= 0) return true;
  CTemplate templ;
  if (m_doc.Template().Get(templateId, templ) != 0) {
    WriteTrace("[CDovraDoc::GetPerson] 個人情報雛型項目取得失敗\n");
    std::string text;
    Message(m_doc.Template().GetErrorText(text, CRequestBase::kLastResult));
    return false;
  }
  m_model.SetTemplate(templ.name, templ.items);
  return true;
}

PersonForm CPersonalView::ReadForm() const {
  PersonForm f;
  f.cardNumber = m_cardNumber.text().toStdString();
  f.name = m_name.Text();
  f.furigana = m_furigana.Text();
  f.postalCode = m_postalCode.Text();
  f.address1 = m_address1.Text();
  f.address2 = m_address2.Text();
  f.phone = m_phone.Text();
  f.phone2 = m_phone2.Text();
  f.email = m_email.Text();
  f.year = m_year.Text();
  f.month = m_month.Text();
  f.day = m_day.Text();
  f.age = m_age.Text();
  // No selection is -1 in the combo box but 0 in PersonForm, where entry 0 is the blank one. Blood
  // type and Rh keep their -1.
  f.sex = std::max(0, m_sex.currentIndex());
  f.blood = m_blood.currentIndex();
  f.rh = m_rh.currentIndex();
  f.job = TextOf(m_job);
  f.introducer = m_introducer.Text();
  f.note = m_note.Text();
  for (const QPlainTextEdit* edit : m_edits) f.optional.push_back(edit->toPlainText().toStdString());
  return f;
}

void CPersonalView::ShowForm(const PersonForm& f) {
  m_cardNumber.setText(QString::fromStdString(f.cardNumber));
  m_name.SetText(f.name);
  m_furigana.SetText(f.furigana);
  m_postalCode.SetText(f.postalCode);
  m_address1.SetText(f.address1);
  m_address2.SetText(f.address2);
  m_phone.SetText(f.phone);
  m_phone2.SetText(f.phone2);
  m_email.SetText(f.email);
  m_year.SetText(f.year);
  m_month.SetText(f.month);
  m_day.SetText(f.day);
  m_age.SetText(f.age);
  m_sex.setCurrentIndex(f.sex);
  m_blood.setCurrentIndex(f.blood);
  m_rh.setCurrentIndex(f.rh);
  m_job.setEditText(QString::fromStdString(f.job));
  m_introducer.SetText(f.introducer);
  m_note.SetText(f.note);
  for (std::size_t i = 0; i < m_edits.size() && i < f.optional.size(); ++i)
    m_edits[i]->setPlainText(QString::fromStdString(f.optional[i]));
}

void CPersonalView::FillJobs() {
  std::vector<std::string> jobs;
  m_app.Ini().GetJobs(jobs);
  // clear() also empties the edit line, so the typed text is put aside and restored once the
  // entries are in.
  const QString typed = m_job.currentText();
  m_job.clear();
  for (const std::string& job : jobs) m_job.AddString(job);
  m_job.setEditText(typed);
}

// Copies the form into the record, or with false the record into the form. Before a record is
// loaded the first direction does nothing, so empty boxes can't overwrite the model.
void CPersonalView::ExchangeData(bool toRecord) {
  if (toRecord) {
    if (m_model.ready) m_model.FormToRecord(ReadForm());
    return;
  }
  FillJobs();
  std::vector<std::string> jobs;
  m_app.Ini().GetJobs(jobs);
  bool added = false;
  const PersonForm form = m_model.RecordToForm(jobs, &added);
  // RecordToForm added the occupation only to the local list; AddJob puts it into the combo box
  // and the settings file. Just showing a patient can therefore write the settings.
  if (added) AddJob(form.job, true);
  ShowForm(form);
}

// Adds an occupation to the settings and the combo box alike, at the end for one that came with a
// record and at the front for one the user typed. The settings are read back afterwards to see
// whether the list was really stored.
bool CPersonalView::AddJob(const std::string& text, bool append) {
  std::vector<std::string> jobs;
  m_app.Ini().GetJobs(jobs);
  if (append) {
    jobs.push_back(text);
    m_job.AddString(text);
  } else {
    jobs.insert(jobs.begin(), text);
    m_job.insertItem(0, QString::fromStdString(text));
  }
  m_app.Ini().SetJobs(jobs);
  std::vector<std::string> stored;
  m_app.Ini().GetJobs(stored);
  if (stored != jobs) {
    WriteTrace("[CPersonalView::AddJob] 職業追加失敗\n");
    return false;
  }
  return true;
}

void CPersonalView::OnJobKillFocus() {
  const std::string text = TextOf(m_job);
  // The search comes first, or leaving the field again would add the same text again. Index 0
  // below is where AddJob has just put the new entry.
  if (text.empty() || m_job.findText(QString::fromStdString(text), Qt::MatchExactly) >= 0) return;
  AddJob(text, false);
  m_job.setCurrentIndex(0);
}

// --- generated item controls ----------------------------------------------------

void CPersonalView::DestroyOptionalItems() {
  // The three lists run in parallel, one index for one item, so they are emptied together.
  for (QLabel* label : m_optionalLabels) delete label;
  for (QPlainTextEdit* edit : m_edits) delete edit;
  m_optionalLabels.clear();
  m_edits.clear();
  m_optional.clear();
}

// Builds a label and an edit box for each template item, stacked below the fixed fields, and links
// the boxes into the tab order between m_note and the save button. The old boxes go first, with
// their texts, so ExchangeData(false) has to follow.
void CPersonalView::CreateOptionalItems() {
  DestroyOptionalItems();
  const QRect frame = m_frame.geometry();
  int bottom = frame.bottom() + 1;
  const QRect labelTemplate = m_templateLabel.geometry();
  const QRect editTemplate = m_templateEdit.geometry();
  const QFontMetrics metrics(Form()->font());
  QWidget* previous = &m_note;
  m_optional = m_model.OptionalItems();
  for (const OptionalItemControl& c : m_optional) {
    auto* label = new QLabel(QString::fromStdString(c.label), Form());  // owned by the form
    const int width = std::max(kMinLabelWidth, metrics.horizontalAdvance(label->text()));
    label->setGeometry(labelTemplate.left(), bottom, width, labelTemplate.height());
    SetDlgCtrlID(label, kStaticId);
    label->show();
    // QRect::bottom() is the last row inside a rectangle, hence the + 1. If a label starts at 201
    // and is 13 high, its bottom() is 213 and the box starts at 216; a box whose last row is 250
    // puts the next label at 257.
    QRect rect(editTemplate.left(), label->geometry().bottom() + 1 + kGapBelowLabel, editTemplate.width(), 0);
    QPlainTextEdit* edit = CreateEditBox(Form(), rect, c.lines, 0, c.id);
    edit->setAccessibleName(QString::fromStdString(c.label));
    edit->setProperty("inputMode", c.inputMode);
    // Copied so that the handler does not hold a reference into m_optional, which is emptied on
    // the next rebuild.
    const int limit = c.limit;
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, limit] {
      const QString text = edit->toPlainText();
      // setPlainText below raises textChanged again; this test ends that second call, as the cut
      // text no longer exceeds the limit. The cursor is then moved to the end because replacing
      // the text sends it to the start.
      if (text.size() <= limit) return;
      edit->setPlainText(text.left(limit));
      edit->moveCursor(QTextCursor::End);
    });
    edit->installEventFilter(this);
    QWidget::setTabOrder(previous, edit);
    previous = edit;
    m_optionalLabels.push_back(label);
    m_edits.push_back(edit);
    bottom = rect.bottom() + 1 + kGapBelowEdit;
  }
  QWidget::setTabOrder(previous, &m_save);
  QWidget::setTabOrder(&m_save, &m_close);
  // With no items bottom is still frame.bottom() + 1, and the height comes out as 0.
  m_marker.setGeometry(frame.left(), frame.bottom() + 1, frame.width(), std::max(0, bottom - frame.bottom() - 1));
  // The items stand at the form's zoom; the template's units are unzoomed.
  SetTemplateSize(328, std::max(231, PixelsToUnitsY(static_cast<int>(std::ceil((bottom + 8) / m_layout.Scale())))));
}

// --- initial update and hints ----------------------------------------------------

void CPersonalView::OnInitialUpdate() {
  CZvFormViewBase::OnInitialUpdate();
  // Fills the form once per record: whoever loads another one clears m_bInitialized first.
  if (!m_model.ready || m_bInitialized) return;
  if (m_bOwnFrame) SetFrameTitle(m_model.Title());
  m_close.setVisible(m_bOwnFrame);
  m_close.setEnabled(m_bOwnFrame);
  CreateOptionalItems();
  ExchangeData(false);
  // Whatever was put into the record before this point, such as the linked item of
  // InitialUpdateNew, belongs to the starting state and does not count as a change.
  m_model.compare = m_model.record;
  m_bInitialized = true;
  SetFocusControl(nullptr);
  if (m_bOwnFrame && !hasFocus()) setFocus(Qt::OtherFocusReason);
}

void CPersonalView::OnUpdate(CZvView* sender, int hint, const HintPayload& payload) {
  // A payload of another type gives null here, as does a record that is not a patient, so the
  // cases below test person before using it.
  const auto* record = std::get_if<Serializable*>(&payload);
  const CPerson* person = record ? dynamic_cast<const CPerson*>(*record) : nullptr;
  switch (hint) {
    case ID_PERSON_SELECTED:
      // A window of its own stays with its patient; only the pane follows the selection.
      if (m_bOwnFrame || !person) return;
      m_bInitialized = false;
      SetData(*person);
      OnInitialUpdate();
      return;
    case ID_READ_PERSON: {
      const int* id = std::get_if<int>(&payload);
      const DataItem* own = m_model.record.Find("ID");
      // Answers only if this form holds the patient asked for, since the hint may go to several
      // views.
      if (m_model.ready && id && own && own->GetInt() == *id) OnReadRecord();
      return;
    }
    case ID_SAVE_PERSON_HINT:
      if (m_model.ready) DoSave();
      return;
    case ID_PERSON_CHANGED: {
      const DataItem* own = m_model.record.Find("ID");
      const DataItem* other = person ? person->Find("ID") : nullptr;
      // Passed over are the hint this view sent itself and those about another card number.
      if (sender == this || !m_model.ready || !own || !other || own->GetInt() != other->GetInt()) return;
      m_model.record = *person;
      ExchangeData(false);
      return;
    }
    case ID_SAVE_BEFORE_CLOSE:
      // Save, not DoSave: here the other views are not told and the saved message is not read out.
      if (m_model.ready) Save();
      return;
    default:
      CZvFormViewBase::OnUpdate(sender, hint, payload);
      return;
  }
}

// --- own frame ---------------------------------------------------------------------

void CPersonalView::SetFrameTitle(const std::string& title) {
  setWindowTitle(QString::fromStdString(title));
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->setWindowTitle(windowTitle());
}

void CPersonalView::ShowRecord(const CPerson& person, bool hideWhileFilling, const std::string& label) {
  m_bOwnFrame = true;
  SetData(person);
  m_bInitialized = false;
  OnInitialUpdate();
  show();
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    if (hideWhileFilling) frame->showMaximized();
    frame->raise();
  }
  QWidget* target = nullptr;
  if (!label.empty()) {
    // Looks for a label or button with exactly this caption. The focus goes not to it but to the
    // widget after it in the focus chain; the first match ends the search.
    const QList<QWidget*> children = Form()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < children.size() && !target; ++i) {
      auto* text = qobject_cast<QLabel*>(children[i]);
      auto* button = qobject_cast<QAbstractButton*>(children[i]);
      const QString caption = text ? text->text() : button ? button->text() : QString();
      if ((text || button) && caption.toStdString() == label) target = children[i]->nextInFocusChain();
    }
  }
  if (auto* line = qobject_cast<QLineEdit*>(target)) {
    line->setFocus(Qt::OtherFocusReason);
    line->selectAll();
    ensureWidgetVisible(line);
  } else if (target) {
    target->setFocus(Qt::OtherFocusReason);
  } else {
    TakeFocus();
  }
}

bool CPersonalView::StartNewRecord(int templateId) {
  m_bOwnFrame = true;
  // Has to come before OnInitialUpdate, which fills nothing until a record is ready.
  PrepareNewRecord(templateId);
  m_bInitialized = false;
  OnInitialUpdate();
  ShowOwnFrame();
  TakeFocus();
  return true;
}

// The frame may have handed the view the focus while it was still empty
// (the template request lets events through): it names itself now.
void CPersonalView::TakeFocus() {
  const bool had = hasFocus();
  if (!had) setFocus(Qt::OtherFocusReason);
  // Named here unless the focus just named it (it does not while focus
  // speech is quiet).
  if (had || m_app.Voice().IsFocusQuiet()) SpeakScreen();
}

void CPersonalView::ShowOwnFrame() {
  show();
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    frame->showMaximized();
    frame->raise();
  }
}

bool CPersonalView::InitialUpdateNew(int templateId, const std::string& itemName, const std::string& text) {
  WriteTrace("[CPersonalView::InitialUpdateNew] カナリエからのリンク時...\n");
  m_bOwnFrame = true;
  PrepareNewRecord(templateId);
  DataItem& item = m_model.record[itemName];
  if (item.name.empty()) item.name = itemName;
  item.SetValueFromText(kKindText, text);
  // The server gives a new patient the next free card number whatever the
  // record holds: once saved, the user is told the number it got.
  m_linkedCardNumber = itemName == "ID" ? text : std::string();
  m_bInitialized = false;
  OnInitialUpdate();
  ShowOwnFrame();
  m_name.setFocus(Qt::OtherFocusReason);
  SetFocusControl(&m_name);
  return true;
}

// --- save and close ------------------------------------------------------------------

void CPersonalView::Message(const std::string& text) {
  m_app.MessageBoxes().Show(this, text, m_app.ProductName(), mb::kOk);
}

void CPersonalView::FocusDay() {
  m_day.setFocus(Qt::OtherFocusReason);
  m_day.selectAll();
  ensureWidgetVisible(&m_day);
}

bool CPersonalView::Save() {
  // The checks run on the form's texts before anything is written, so a refused save leaves the
  // record as it was.
  const PersonForm form = ReadForm();
  const PersonFormModel::CheckResult check = m_model.Check(form);
  if (check != PersonFormModel::kCheckOk) {
    Message(PersonFormModel::CheckMessage(check));
    if (check != PersonFormModel::kNameMissing) FocusDay();
    return false;
  }
  const int notNumber = m_model.FirstNonNumericItem(form);
  if (notNumber >= 0) {
    // The index counts OptionalItems, from which m_optional and m_edits were both built in the
    // same order.
    Message(NumericItemMessage(m_optional[static_cast<std::size_t>(notNumber)].name));
    if (static_cast<std::size_t>(notNumber) < m_edits.size()) {
      QPlainTextEdit* box = m_edits[static_cast<std::size_t>(notNumber)];
      box->setFocus(Qt::OtherFocusReason);
      box->selectAll();
      ensureWidgetVisible(box);
    }
    return false;
  }
  // If the request below fails, the record already holds the new values while compare does not, so
  // modified stays set and CloseView still asks.
  m_model.FormToRecord(form);
  int result = 0;
  if (m_model.existing) {
    result = m_doc.Person().Update(m_model.record);
    if (result != 0) {
      std::string text;
      Message(m_doc.Person().GetErrorText(text, CRequestBase::kLastResult));
    }
  } else {
    // The add request shows its own failure.
    int id = 0;
    result = m_doc.Person().Add(m_model.record, id);
  }
  if (result != 0) return false;
  m_model.Saved();
  return true;
}

bool CPersonalView::DoSave() {
  // Every return below has to switch this off again.
  m_app.SetBusy(true);
  // The keyboard goes back where it was in the form after the save; a save
  // asked for from outside (the tree's question as its caret leaves the
  // patient) leaves it where it is.
  QPointer<QWidget> focused = QApplication::focusWidget();
  if (focused && focused != this && !isAncestorOf(focused)) focused = nullptr;
  // Asked before Save, which turns a new record into an existing one.
  const bool wasNew = !m_model.existing;
  if (!Save()) {
    m_app.SetBusy(false);
    return false;
  }
  // The tree and the other views take the change; the record is a copy the
  // receivers may keep pointing at only during the call.
  CPerson saved = m_model.record;
  // Passing this as the sender lets OnUpdate pass over its own ID_PERSON_CHANGED.
  m_doc.UpdateAllViews(this, wasNew ? ID_NEW_PERSON_ADDED : ID_PERSON_CHANGED, static_cast<Serializable*>(&saved));
  // The record is saved; only the tree could not show it.
  if (m_app.TreeLoadFailed()) {
    m_app.SetBusy(false);
    // The false keeps OnSave and CloseView from closing the window, although a further save would
    // now be an update.
    return false;
  }
  if (wasNew) {
    m_model.nameText = m_model.record.ItemText("名前");
    SetFrameTitle(m_model.Title());
    const std::string cardNumber = IntToStr08(m_model.record.Find("ID")->GetInt());
    m_cardNumber.setText(QString::fromStdString(cardNumber));
    // Taken out and cleared in one step, so the notice comes at most once.
    const std::string linked = std::exchange(m_linkedCardNumber, std::string());
    // Both numbers go through IntToStr08, so a linked "42" and a linked "00000042" both match card
    // number 42.
    if (!linked.empty() && IntToStr08(std::atoi(linked.c_str())) != cardNumber)
      Message(FormatStdString(kOtherCardNumber, linked.c_str(), cardNumber.c_str()));
  }
  m_app.Voice().ReadText(kSaved, 1, 0);
  m_app.SetBusy(false);
  // Null by now if the focus was outside the form, or if the widget was destroyed during the save,
  // which a QPointer notices.
  if (focused) focused->setFocus(Qt::OtherFocusReason);
  return true;
}

void CPersonalView::OnSave() {
  const bool wasNew = !m_model.existing;
  if (!DoSave()) return;
  if (m_bOwnFrame) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->close();
    // A new patient is the tree's to show: the keyboard goes there once the
    // window has gone.
    if (QWidget* pane = m_app.TreePane(); wasNew && pane) {
      QPointer<QWidget> tree = pane;
      // Waits for the next turn of the event loop, after the window's closing has been dealt with.
      // With the tree as context, the call is dropped if the tree is destroyed first.
      QTimer::singleShot(0, tree, [tree] { tree->setFocus(Qt::OtherFocusReason); });
    }
  } else {
    m_app.ActivateTreePane();
  }
}

void CPersonalView::CloseView() {
  // The typed texts must reach the record first, as modified is set by the comparison made there.
  ExchangeData(true);
  if (m_model.modified) {
    const int answer = m_app.MessageBoxes().Show(this, "保存しますか？", m_app.ProductName(),
                                                 mb::kYesNoCancel | mb::kIconQuestion);
    if (answer == IDCANCEL) return;
    // Cancel and a failed save both keep the window; No closes it and drops the changes.
    if (answer == IDYES && !DoSave()) return;
  }
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->close();
}

// --- postal codes, mail, reading -------------------------------------------------

void CPersonalView::OnPostalCodeToAddress() {
  const std::string query = PostalCodeQuery(m_postalCode.Text());
  // Counted without hyphens: "12-3" leaves three characters and passes, "1-2" is refused.
  if (CountChars(query) <= 2) {
    Message("郵便番号は３桁以上指定してください。");
    return;
  }
  CYubinUtil yubin(m_app.Socket(), this);
  std::string code;
  const std::string address = yubin.GetAddr(query, code);
  if (address.empty() || address == CYubinUtil::kCancelled) return;
  m_address1.SetText(address);
  // The code the lookup returned replaces the typed one, which may have been as short as three
  // characters.
  m_postalCode.SetText(PostalCodeFormText(code));
  m_address1.setFocus(Qt::OtherFocusReason);
}

void CPersonalView::OnAddressToPostalCode() {
  std::string text = m_address1.Text();
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  CYubinUtil yubin(m_app.Socket(), this);
  std::string address;
  // Only the first address line is looked up; it is then replaced by the address returned with the
  // code.
  const std::string code = yubin.GetNumb(text, address);
  if (code.empty() || code == CYubinUtil::kCancelled) return;
  m_postalCode.SetText(PostalCodeFormText(code));
  m_address1.SetText(address);
  m_postalCode.setFocus(Qt::OtherFocusReason);
}

void CPersonalView::OnSendMail() {
  std::string clinicAddress;
  if (m_doc.ClinicInfo().GetValue("Ｅメール", clinicAddress) != 0) {
    WriteTrace("[CPersonalView::OnSendMail] 送信元Ｅメールアドレス取得失敗\n");
    std::string text;
    Message(m_doc.ClinicInfo().GetErrorText(text, CRequestBase::kLastResult));
    return;
  }
  // The address as the form holds it now, typed changes included.
  const std::string to = TrimFullWidthSpaces(m_email.Text());
  if (to.empty()) {
    Message("Eメールアドレスが設定されていません。");
    return;
  }
  MailMessage mail;
  mail.to = to;
  mail.from = clinicAddress;
  mail.showDialog = true;
  m_app.SendMail(mail);
}

// Reads the record rather than the boxes, so typed text is heard only once FormToRecord has taken
// it over.
void CPersonalView::OnReadRecord() { m_model.record.ReadAloud(m_app.Voice()); }

// --- commands ----------------------------------------------------------------------

bool CPersonalView::CommandState(unsigned id, bool& enabled) {
  // The return value says whether this view knows the command, enabled whether it can run now.
  switch (id) {
    case ID_SAVE_PERSON:
    case ID_SEND_MAIL:
      enabled = m_model.ready;
      return true;
    case ID_YUBIN_TO_ADDRESS:
      enabled = m_model.ready && !TrimFullWidthSpaces(m_postalCode.Text()).empty();
      return true;
    case ID_ADDRESS_TO_YUBIN:
      enabled = m_model.ready && !TrimFullWidthSpaces(m_address1.Text()).empty();
      return true;
    case ID_CLOSE_PERSON:
      enabled = true;
      return true;
    case ID_GUIDE_PERSON:
      // In the data pane the document reads the selected patient: this one.
      if (!m_bOwnFrame) return false;
      enabled = m_model.ready;
      return true;
    case ID_EDIT_UNDO:
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE:
      enabled = EditCommandEnabled(id, FocusedEditBox(this));
      return true;
    default:
      return false;
  }
}

void CPersonalView::RunCommand(unsigned id) {
  switch (id) {
    case ID_SAVE_PERSON: OnSave(); break;
    case ID_SEND_MAIL: OnSendMail(); break;
    case ID_YUBIN_TO_ADDRESS: OnPostalCodeToAddress(); break;
    case ID_ADDRESS_TO_YUBIN: OnAddressToPostalCode(); break;
    case ID_CLOSE_PERSON: CloseView(); break;
    case ID_GUIDE_PERSON: OnReadRecord(); break;
    case ID_EDIT_UNDO:
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE:
      // The state is tested again here, because the focused box or its selection may have changed
      // since CommandState was asked.
      if (QWidget* box = FocusedEditBox(this); EditCommandEnabled(id, box)) RunEditCommand(id, box);
      break;
    default: break;
  }
}

// --- keys, focus and speech ----------------------------------------------------------

bool CPersonalView::PreTranslateKey(QKeyEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  // Drops other bits such as the keypad flag, so that the exact comparison with Ctrl below still
  // holds; Ctrl+Shift+S does not match it.
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F5) return false;
  if (mods == Qt::ControlModifier) {
    switch (event->key()) {
      case Qt::Key_S:
        OnSave();
        return true;
      case Qt::Key_C:
        // With text selected Ctrl+C stays the copy command; without a selection it closes the
        // form, but only in a window of its own.
        if (IsEditWithSelection(QApplication::focusWidget())) return false;
        if (!m_bOwnFrame) return false;
        ZvSpeak("個人情報画面を閉じます");
        CloseView();
        return true;
      case Qt::Key_D:
        m_app.OnFrameCommand(ID_DELETE_PERSON);
        return true;
      case Qt::Key_N:
        m_app.OnFrameCommand(ID_NEW_PERSON);
        return true;
      default:
        break;
    }
  }
  return CZvFormViewBase::PreTranslateKey(event);
}

void CPersonalView::SpeakScreen() {
  // A reader that reads the focus says the screen's name itself, as the
  // name of the view the focus came to: it is said once.
  const std::string name = "名前　" + m_name.Text();
  CVoiceReader& voice = m_app.Voice();
  voice.ReadText(voice.ReaderReadsFocus() ? name : std::string(kScreenName) + "　" + name, 1, 0);
}

void CPersonalView::focusInEvent(QFocusEvent* event) {
  CZvFormViewBase::focusInEvent(event);
  // The screen is named as the focus comes to it, not while the focus only
  // passes through on its way to another screen, nor as a menu closing gives
  // the focus back.
  if (m_model.ready && !m_app.IsClosing() && !m_app.IsStarting() && !m_app.Voice().IsFocusQuiet() &&
      !CZvKeyRouter::IsMenuFocusReason(event->reason()))
    SpeakScreen();
}

void CPersonalView::keyPressEvent(QKeyEvent* event) {
  if (ZvPassTypedKey(*this, m_model.ready ? &m_name : nullptr, event)) return;
  CZvFormViewBase::keyPressEvent(event);
}

void CPersonalView::OnFocusChanged(QWidget* old, QWidget* now) {
  const bool wasInside = old && (old == this || isAncestorOf(old));
  const bool inside = now && isAncestorOf(now);
  if (inside) ensureWidgetVisible(now, 0, 2);
  if (old == &m_job || (m_job.lineEdit() && old == m_job.lineEdit())) {
    // An editable combo box and its edit line can hand the focus to each other; that is not
    // leaving the field.
    if (now != &m_job && now != m_job.lineEdit()) OnJobKillFocus();
  }
  if (wasInside && (now == &m_year || now == &m_month || now == &m_day)) ShowAge();
}

void CPersonalView::ShowAge() {
  // Until the three boxes form a date the text is empty and the age box keeps what it showed, so a
  // half-typed date does not blank it.
  const std::string age = m_model.AgeText(m_year.Text(), m_month.Text(), m_day.Text());
  if (!age.empty()) m_age.SetText(age);
}

bool CPersonalView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // Of the widgets watched here only the template item boxes are of this type. Their input mode
    // and label come from the property and the accessible name that CreateOptionalItems set.
    if (auto* edit = qobject_cast<QPlainTextEdit*>(watched)) {
      ApplyInputMode(edit, edit->property("inputMode").toInt());
      ZvSpeakFocus(FieldSpeechText(edit->accessibleName().toStdString(), edit->toPlainText().toStdString()));
    }
  }
  return CZvFormViewBase::eventFilter(watched, event);
}
