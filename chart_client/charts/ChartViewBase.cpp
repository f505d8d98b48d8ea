/*
 * Builds and runs the Qt form of a chart, in the data pane beside the tree or in a window of its
 * own, and leaves checks and storage to ChartFormModel. A chart comes in through a selection hint
 * or through ShowRecord and StartNewRecord; either way the model is loaded first and
 * OnInitialUpdate then builds, fills and lays out the form. Saving passes the box texts to the
 * model and then tells the document's other views. Focus changes drive the spoken screen name and
 * the growth of the fee lists. m_bInitialized holds back resizing and speech while the form is
 * being built.
 */
#include "ChartViewBase.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollBar>

#include <algorithm>

#include "DovraIds.h"
#include "EditCommands.h"
#include "MessageBoxService.h"
#include "ScreenSupport.h"
#include "Trace.h"
#include "VoiceReader.h"
#include "WindowHelpers.h"
#include "ZvKeyRouter.h"
#include "ZvVFKeyMenu.h"

using namespace dovra;

namespace {
// The form templates of the two views differ in a few rectangles.
struct FormRects {
  // These figures are in the units that BuildForm passes to AddControl, not in pixels read from a
  // finished widget.
  int nameWidth;
  int dateCaptionWidth;
  int unitWidth;
  int dayWidth;
  // In the order of kChartFees.
  int feeCaptionWidth[3];
  int cursorTop;
  int itemLabelId;
  int itemLabelTop, itemLabelWidth;
  int itemEditTop;
  int frameTop, frameHeight;
};
// The values follow the member order of FormRects, so a member inserted in the middle shifts both
// lists. For example, 98 is the first-visit form's nameWidth and 1069 its itemLabelId.
constexpr FormRects kFirstVisitRects{98, 22, 8, 15, {22, 22, 15}, 99, 1069, 103, 208, 112, 8, 90};
constexpr FormRects kReturnVisitRects{94, 24, 9, 16, {24, 24, 16}, 56, 1074, 68, 20, 80, 7, 48};

QLabel* Label(const char* text) { return new QLabel(QString::fromUtf8(text)); }

// The user does not see these frames. They mark places in the form, whose geometry
// CreateOptionalItems and LayOutItems read.
QFrame* HiddenFrame() {
  auto* frame = new QFrame;
  frame->setFrameShape(QFrame::Box);
  frame->hide();
  return frame;
}

// isAncestorOf does not count the widget itself, hence the extra comparison. It also stops at
// window borders, so a widget in a window of its own counts as outside even when the view owns it.
// Null gives false.
bool IsInside(const QWidget* outer, const QWidget* w) { return w && (w == outer || outer->isAncestorOf(w)); }

}  // namespace

CChartViewBase::CChartViewBase(ChartFormModel::Kind kind, unsigned templateId, CDovraDoc& document,
                               IChartViewHost& host, QWidget* parent)
    : CZvFormViewBase(templateId, parent), m_doc(document), m_host(host), m_model(kind, host) {
  // The view takes the focus only to hand it on (or to name the screen):
  // Tab walks its fields, never the view itself.
  setFocusPolicy(Qt::ClickFocus);
  setAccessibleName(QString::fromStdString(std::string(m_model.ScreenName()) + "画面"));
  BuildForm();
  // The controls exist by now, so a hint that arrives from here on finds a complete form.
  m_doc.AddView(this);
  // The signal reports each focus change in the application, not just those in this view. With the
  // view as context object, Qt drops the connection when the view is destroyed.
  QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) { OnFocusChanged(old, now); });
}

// The other constructor binds its reference to the host before the pointer is moved into
// m_ownedHost. The move leaves the object at its address, so that reference stays good.
CChartViewBase::CChartViewBase(ChartFormModel::Kind kind, unsigned templateId, CDovraDoc& document,
                               std::unique_ptr<IChartViewHost> host, QWidget* parent)
    : CChartViewBase(kind, templateId, document, *host, parent) {
  m_ownedHost = std::move(host);
}

CChartViewBase::~CChartViewBase() {
  // The document must not send hints to a view that is gone.
  m_doc.RemoveView(this);
  WriteTrace("[%s::OnDestroy] Enter...\n", m_model.ViewName());
  // The view goes after what made it go has begun to speak: the tree's caret
  // moved on or a search found its count (the data pane's view), the chart
  // saved or its closing said (its own window), and the control the keyboard
  // went back to said itself. Its going stops none of that; a key does.
}

// Part 0 is the year, 1 the month and any other the day.
CZvIntegerEdit& CChartViewBase::DateBox(int part) { return part == 0 ? m_year : part == 1 ? m_month : m_day; }

// Creates the controls that both kinds have, plus the complaint box of the first visit. The
// optional items depend on the chart's template and come later, in CreateOptionalItems. On a
// return-visit form there is no complaint box, so other methods test m_pComplaint before they use
// it.
void CChartViewBase::BuildForm() {
  const bool first = m_model.GetKind() == ChartFormModel::kFirstVisit;
  const FormRects& r = first ? kFirstVisitRects : kReturnVisitRects;
  SetTemplateSize(330, 200);
  m_pName = static_cast<QLabel*>(AddControl(Label("名前"), kIdName, 7, 8, r.nameWidth, 8));
  m_pSex = static_cast<QLabel*>(AddControl(Label("性別"), kIdSex, 108, 8, 18, 8));
  m_pAge = static_cast<QLabel*>(AddControl(Label("年齢"), kIdAge, 129, 8, 22, 8));
  m_pRh = static_cast<QLabel*>(AddControl(Label("RH"), kIdRh, 154, 8, 16, 8));
  m_pBlood = static_cast<QLabel*>(AddControl(Label("血液型"), kIdBlood, 172, 8, 25, 8));
  AddControl(Label(first ? "初診日" : "診療日"), kStaticId, 7, 22, r.dateCaptionWidth, 8);
  // Each date box is read with its unit.
  const char* units[3] = {"年", "月", "日"};
  const int unitX[3] = {66, 98, 132};
  const int boxX[3] = {35, 80, 113};
  const int boxWidth[3] = {28, r.dayWidth, r.dayWidth};
  const int limits[3] = {ChartFormModel::kYearChars, ChartFormModel::kMonthDayChars, ChartFormModel::kMonthDayChars};
  const int ids[3] = {kIdYear, kIdMonth, kIdDay};
  for (int i = 0; i < 3; ++i) {
    CZvIntegerEdit& box = DateBox(i);
    QLabel* unit = Label(units[i]);
    AddControl(unit, kStaticId, unitX[i], 22, r.unitWidth, 8);
    AddControl(&box, ids[i], boxX[i], 20, boxWidth[i], 12);
    box.SetRange(0, 0, -1, limits[i]);
    box.SetInputMode(0);
    // The buddy ties the unit's label to its box, which lets a screen reader find the label for
    // the field.
    unit->setBuddy(&box);
  }
  const int feeCaptionX[3] = {7, 78, 146};
  const int feeX[3] = {35, 103, 163};
  for (std::size_t fee = 0; fee < m_fee.size(); ++fee) {
    AddControl(Label(kChartFees[fee].name), kStaticId, feeCaptionX[fee], 38, r.feeCaptionWidth[fee], 8);
    CZvVIntegerComboBox& box = m_fee[fee];
    AddControl(&box, kChartFees[fee].controlId, feeX[fee], 36, 40, 88);
    // Without this the combo box would add typed text by itself on Enter. New entries are left to
    // OnFeeLeft, which also stores them as presets.
    box.setInsertPolicy(QComboBox::NoInsert);
  }
  if (first) {
    AddControl(Label("主訴・病名"), kStaticId, 7, 56, 47, 8);
    m_pComplaint = new CChartTextBox;
    AddControl(m_pComplaint, kIdComplaint, 7, 65, 310, 31);
    m_pComplaint->SetLimitText(ChartFormModel::kComplaintChars);
    m_pComplaint->SetInputMode(1);
    m_pComplaint->SetSpeechName("主訴・病名");
  }
  m_btnSave.setText(QString::fromUtf8("保存(&S)"));
  m_btnClose.setText(QString::fromUtf8("閉じる(&C)"));
  AddControl(&m_btnSave, kIdSave, 212, 5, 50, 14);
  AddControl(&m_btnClose, kIdClose, 267, 5, 50, 14);
  m_pCursor = static_cast<QFrame*>(AddControl(HiddenFrame(), kIdCursor, 7, r.cursorTop, 310, 1));
  // A pattern only: its position and height serve for the labels of the optional items.
  m_pItemLabel = static_cast<QLabel*>(AddControl(Label("Static"), r.itemLabelId, 7, r.itemLabelTop, r.itemLabelWidth, 8));
  m_pItemLabel->hide();
  AddControl(HiddenFrame(), kIdItemEdit, 7, r.itemEditTop, 310, 12);
  m_pFixedFrame = static_cast<QFrame*>(AddControl(HiddenFrame(), kIdFixedFrame, 7, r.frameTop, 310, r.frameHeight));
  QObject::connect(&m_btnSave, &QPushButton::clicked, this, [this] { OnSaveCommand(); });
  QObject::connect(&m_btnClose, &QPushButton::clicked, this, [this] { OnCloseCommand(); });
}

// The lambda captures by reference, which is fine because OpenInOwnWindow runs it before it
// returns.
void CChartViewBase::ShowRecord(const CPerson& person, const CIniDovraData* firstVisit, const CDovraDataBase& chart) {
  OpenInOwnWindow([&] { m_model.SetRecord(person, firstVisit, chart); });
}

void CChartViewBase::StartNewRecord(const CPerson& person, const CIniDovraData* firstVisit, int templateId) {
  // When the template cannot be fetched, the model has already shown the message, and the window
  // opens without optional items.
  OpenInOwnWindow([&] { m_model.SetData(person, firstVisit, templateId); });
}

// Hidden while its controls are rebuilt, so nothing flickers.
void CChartViewBase::OpenInOwnWindow(const std::function<void()>& load) {
  // Set before the build, because OnInitialUpdate decides by it on the title and the close button.
  // From now on the view also ignores the tree's selection hints.
  m_bOwnWindow = true;
  // Otherwise OnInitialUpdate would return early and a second chart would keep the first one's
  // form.
  m_bInitialized = false;
  hide();
  load();
  OnInitialUpdate();
  show();
  // The view itself takes the focus, not a field. OnFocusChanged then finds the view as its own
  // remembered control and speaks the screen.
  setFocus(Qt::OtherFocusReason);
}

// Does nothing until the model has data, and nothing for a form already built. To load another
// chart, set m_bInitialized to false first and then call this.
void CChartViewBase::OnInitialUpdate() {
  CZvFormViewBase::OnInitialUpdate();
  if (m_bInitialized || !m_model.IsDataSet()) return;
  if (m_bOwnWindow) {
    const QString title = QString::fromStdString(m_model.FrameTitle());
    setWindowTitle(title);
    // The MDI frame has a title of its own, which is set along with the view's.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->setWindowTitle(title);
  }
  m_btnClose.setVisible(m_bOwnWindow);
  m_btnClose.setEnabled(m_bOwnWindow);
  for (std::size_t fee = 0; fee < m_fee.size(); ++fee) {
    CZvVIntegerComboBox& box = m_fee[fee];
    box.Setup(kChartFees[fee].name, 0, 0, -1, -1);
    // Ctrl+digit finds the fee kind on the field that has the focus.
    box.setProperty("userData", kChartFees[fee].chargeKind);
    // The keyboard focus sits on the combo box's inner line edit, so the fee kind has to be found
    // there as well.
    if (box.lineEdit()) box.lineEdit()->setProperty("userData", kChartFees[fee].chargeKind);
  }
  // The order matters: FillForm writes into the boxes made here, and LayOutItems needs their
  // number and their bottom edge.
  CreateOptionalItems();
  FillForm();
  LayOutItems();
  // Fill may have added items the chart lacked. Taking the copy only now keeps those additions
  // from counting as an edit by the user.
  m_model.TakeSavedCopy();
  m_bInitialized = true;
  SetFocusControl(this);
  // The focus may have come while the form was built: the screen is named now.
  if (hasFocus() && !m_host.IsClosing()) SpeakScreen();
}

// Runs once for each chart loaded, as another chart can have another template. The boxes are
// stacked under the fixed part, each with its label above it, and m_itemEdits keeps the order of
// OptionalItems so that one index fits both.
void CChartViewBase::CreateOptionalItems() {
  // The lists may hold pointers that are already null; deleting null does nothing.
  for (auto& label : m_itemLabels) delete label.data();
  for (auto& edit : m_itemEdits) delete edit.data();
  m_itemLabels.clear();
  m_itemEdits.clear();
  const QRect frame = m_pFixedFrame->geometry();
  // QRect::bottom is the last row inside the rectangle: with top 10 and height 20 it is 29, so the
  // row below is bottom + 1.
  m_pCursor->setGeometry(frame.left(), frame.bottom() + 1, frame.width(), 0);
  const QRect labelPattern = m_pItemLabel->geometry();
  const QRect editPattern = GetDlgItem(kIdItemEdit)->geometry();
  // Tabbing goes on from the last fixed field, which is the complaint box or, without one, the
  // third fee box.
  QWidget* previous = m_pComplaint ? static_cast<QWidget*>(m_pComplaint) : static_cast<QWidget*>(&m_fee[2]);
  int cursorBottom = m_pCursor->geometry().top();
  const QFontMetrics metrics(Form()->font());
  for (const OptionalItemSpec& spec : m_model.OptionalItems()) {
    const int width = std::max(100, metrics.horizontalAdvance(QString::fromStdString(spec.label)));
    QLabel* label = CreateStaticText(Form(), spec.label, QRect(labelPattern.left(), cursorBottom, width, labelPattern.height()));
    FitControlToText(label);
    auto* edit = new CChartTextBox(Form());  // owned by the form; deleted on the next build
    // With a font height of 15 and no leading, three lines need 3 * 18 + 4 = 58 pixels.
    const int height = std::max(spec.lines, 1) * (metrics.height() + metrics.leading() + 3) + 4;
    edit->setGeometry(editPattern.left(), label->geometry().bottom() + 1 + 2, editPattern.width(), height);
    if (spec.lines < 2) {
      // A box for one line neither wraps nor shows scroll bars, which would cover its text.
      edit->setLineWrapMode(QPlainTextEdit::NoWrap);
      edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    SetDlgCtrlID(edit, spec.id);
    edit->SetLimitText(spec.maxChars);
    edit->SetInputMode(spec.inputMode);
    edit->SetSpeechName(spec.label);
    label->setBuddy(edit);
    edit->show();
    // Each new box is chained behind the one before it, so Tab follows the order on the screen.
    QWidget::setTabOrder(previous, edit);
    previous = edit;
    cursorBottom = edit->geometry().bottom() + 1 + 6;
    m_itemLabels.emplace_back(label);
    m_itemEdits.emplace_back(edit);
  }
  // The two buttons were created before the optional boxes and have to be moved behind them in the
  // tab order.
  QWidget::setTabOrder(previous, &m_btnSave);
  QWidget::setTabOrder(&m_btnSave, &m_btnClose);
  // Repeated on each build for the sake of the new boxes. For fields that already have the filter,
  // Qt does not add it twice. The search goes through all levels, so the inner edits of the combo
  // boxes are included.
  for (QWidget* field : Form()->findChildren<QWidget*>())
    if (field->focusPolicy() != Qt::NoFocus) field->installEventFilter(this);
  // LayOutItems takes the form's height from this.
  m_nItemsBottom = cursorBottom;
  m_pCursor->setGeometry(frame.left(), m_pCursor->geometry().top(), frame.width(), cursorBottom - m_pCursor->geometry().top());
}

// The optional boxes and the complaint box reach the view's right edge; the
// form grows to hold every optional item.
void CChartViewBase::LayOutItems() {
  // On a narrow window the fixed frame's edge wins, so the boxes do not become narrower than the
  // fixed part.
  const int right = std::max(m_pFixedFrame->geometry().right(), viewport()->width() - 8);
  auto widen = [right](QWidget* w) {
    // The width stays at least 1, even for a box that starts beyond the right edge.
    if (w) w->setGeometry(w->x(), w->y(), std::max(1, right - w->x()), w->height());
  };
  widen(m_pComplaint);
  for (auto& edit : m_itemEdits) widen(edit.data());
  // The form only grows here. With a height of 400 and items down to 500 it becomes 508; with
  // fewer items it stays as it is.
  const int height = std::max(Form()->height(), m_nItemsBottom + 8);
  Form()->resize(std::max(Form()->width(), right + 8), height);
}

void CChartViewBase::resizeEvent(QResizeEvent* event) {
  CZvFormViewBase::resizeEvent(event);
  // Before the first build there are no optional boxes and no bottom edge to lay out by.
  if (m_bInitialized) LayOutItems();
}

// Used for the first fill and again when another view has saved the same chart. It writes only
// into existing boxes and does not create any.
void CChartViewBase::FillForm() {
  const ChartFormFill fill = m_model.Fill(GetToday());
  m_pName->setText(QString::fromStdString(fill.header.name));
  m_pSex->setText(QString::fromStdString(fill.header.sex));
  m_pAge->setText(QString::fromStdString(fill.header.age));
  m_pBlood->setText(QString::fromStdString(fill.header.bloodType));
  m_pRh->setText(QString::fromStdString(fill.header.rh));
  m_year.SetText(fill.year);
  m_month.SetText(fill.month);
  m_day.SetText(fill.day);
  for (std::size_t fee = 0; fee < m_fee.size(); ++fee) {
    CZvVIntegerComboBox& box = m_fee[fee];
    // Clearing and refilling the list is no choice by the user, so the box sends no signals
    // meanwhile.
    const QSignalBlocker block(&box);
    box.clear();
    for (const std::string& entry : fill.entries[fee]) box.AddString(entry);
    // A combo box selects its first entry as soon as one is added. The selection is taken away,
    // and then the chart's own fee is put into the edit field.
    box.setCurrentIndex(-1);
    box.setEditText(QString::fromStdString(fill.fees[fee]));
  }
  if (m_pComplaint) m_pComplaint->SetText(fill.complaint);
  for (std::size_t i = 0; i < m_itemEdits.size() && i < fill.optional.size(); ++i)
    if (m_itemEdits[i]) m_itemEdits[i]->SetText(fill.optional[i]);
}

ChartFormValues CChartViewBase::FormValues() const {
  ChartFormValues v;
  v.year = m_year.Text();
  v.month = m_month.Text();
  v.day = m_day.Text();
  for (std::size_t fee = 0; fee < m_fee.size(); ++fee) v.fees[fee] = m_fee[fee].Text();
  if (m_pComplaint) v.complaint = m_pComplaint->Text();
  // A box that is gone still yields an empty text, so the later ones keep their index in
  // OptionalItems.
  for (const auto& edit : m_itemEdits) v.optional.push_back(edit ? edit->Text() : std::string());
  return v;
}

// Used for a refused date, whichever of its parts is wrong. The selected text is replaced as soon
// as the user types.
void CChartViewBase::FocusDayBox() {
  m_day.setFocus(Qt::OtherFocusReason);
  m_day.selectAll();
  ensureWidgetVisible(&m_day);
}

// Stores the chart without telling other views or speaking the result; DoSave adds those steps.
// After a refusal the focus goes to the box to correct, after a failed request it stays where it
// is.
bool CChartViewBase::Save() {
  const ChartFormModel::SaveResult result = m_model.Save(FormValues());
  if (result == ChartFormModel::SaveResult::kInvalidDate || result == ChartFormModel::SaveResult::kTooEarly)
    FocusDayBox();
  // If no item is marked, the index -1 becomes a very large number here, and the bounds test below
  // turns it away.
  const auto bad = static_cast<std::size_t>(m_model.NonNumericItem());
  if (result == ChartFormModel::SaveResult::kNotNumber && bad < m_itemEdits.size() && m_itemEdits[bad]) {
    m_itemEdits[bad]->setFocus(Qt::OtherFocusReason);
    m_itemEdits[bad]->selectAll();
    ensureWidgetVisible(m_itemEdits[bad]);
  }
  return result == ChartFormModel::SaveResult::kSaved;
}

// Saves and then brings the other views, the tree, the title and the focus up to date. Each way
// out has to end the busy state and, once painting has been turned off, restore it.
bool CChartViewBase::DoSave() {
  const bool first = m_model.GetKind() == ChartFormModel::kFirstVisit;
  if (first) WriteTrace("[CInidovraView::DoSave] Enter...\n");
  m_host.SetBusy(true);
  // The keyboard goes back where it was in the view after the save; a save
  // asked for from outside (the tree's question as its caret leaves the
  // chart) leaves it where it is.
  QWidget* focus = QApplication::focusWidget();
  // A QPointer, because the views updated in between may delete the widget; it is then null and
  // the focus is left alone.
  QPointer<QWidget> remembered = IsInside(this, focus) ? focus : nullptr;
  if (!Save()) {
    m_host.SetBusy(false);
    return false;
  }
  // The other views and the tree follow the save without flicker.
  QWidget* top = window();
  // The earlier state is remembered rather than assumed, so a caller that had already stopped
  // painting finds it still stopped.
  const bool updates = top->updatesEnabled();
  top->setUpdatesEnabled(false);
  // Only a pointer to the model's record travels with the hint, not a copy. The cast selects the
  // alternative that OnUpdate looks for in the payload.
  const HintPayload record(static_cast<Serializable*>(&m_model.Chart()));
  if (m_model.WasAdded()) {
    if (first) WriteTrace("[CInidovraView::DoSave] 新規作成 ID_NEW_INIDOVRA_ADDED\n");
    m_doc.UpdateAllViews(this, first ? ID_NEW_INIDOVRA_ADDED : ID_NEW_REDOVRA_ADDED, record);
  } else {
    m_doc.UpdateAllViews(this, first ? ID_INIDOVRA_CHANGED : ID_REDOVRA_CHANGED, record);
  }
  // The chart is stored by this point. Returning false keeps the callers from closing the window
  // or moving on to the tree, and nothing is announced as saved.
  if (m_host.TreeLoadFailed()) {
    top->setUpdatesEnabled(updates);
    m_host.SetBusy(false);
    return false;
  }
  // A new chart gets its proper title only now, because its complaint or date has just been
  // collected from the form.
  if (m_model.WasAdded()) {
    m_model.UpdateTitleAfterAdd();
    if (m_bOwnWindow) {
      const QString text = QString::fromStdString(m_model.SavedWindowText());
      setWindowTitle(text);
      if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->setWindowTitle(text);
    }
  }
  // The message starts before the focus goes back to the field, and painting resumes last, when
  // both are done.
  ZvSpeak(kSavedSpeech);
  m_host.SetBusy(false);
  if (remembered) remembered->setFocus(Qt::OtherFocusReason);
  top->setUpdatesEnabled(updates);
  return true;
}

// Stops at the nearest MDI frame above the view, whatever else that frame holds, so it is meant
// for a view in its own window.
void CChartViewBase::CloseOwnFrame() {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) {
      frame->close();
      return;
    }
  }
}

// After a successful save an own window closes, while in the pane the keyboard goes back to the
// tree. After a failure the view stays as it is.
void CChartViewBase::OnSaveCommand() {
  if (!DoSave()) return;
  if (m_bOwnWindow) {
    CloseOwnFrame();
    return;
  }
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* split = dynamic_cast<IPaneFrame*>(w)) {
      split->ActivateTreePane();
      return;
    }
  }
}

void CChartViewBase::OnCloseCommand() {
  // Without this the model would not know of text typed since the last save, and IsModified could
  // miss it.
  CollectValues();
  if (m_model.IsModified()) {
    const int answer = ZvMessageBox(this, kCloseQuestion, std::string(), mb::kYesNoCancel | mb::kIconQuestion);
    if (answer == IDCANCEL) return;
    // Yes closes only if the save succeeded, so a refused or failed save leaves the typed text on
    // the screen. No closes without storing.
    if (answer == IDYES && !DoSave()) return;
  }
  CloseOwnFrame();
}

// The patient, and for a return visit the first-visit chart, are the host's working records. The
// chart itself comes from the model, so text typed but not yet collected is not in the request.
void CChartViewBase::OnOpenReceiptDlg() {
  ReceiptDialogRequest request;
  request.parent = this;
  request.person = m_host.WorkPerson();
  if (m_model.GetKind() == ChartFormModel::kFirstVisit) {
    request.kind = 0;
    request.firstVisit = m_model.IniChart();
  } else {
    request.kind = 1;
    request.firstVisit = m_host.WorkIniDovra();
    request.returnVisit = m_model.ReChart();
  }
  m_host.OpenReceiptDialog(request);
}

// With the focus on the view itself, a reader that reads the focus has said
// the view's name: the screen's speech goes on from there.
void CChartViewBase::SpeakScreen() {
  CVoiceReader* voice = ZvVoice();
  if (!voice) return;
  const bool nameHeard = voice->ReaderReadsFocus() && hasFocus();
  const std::string speech = m_model.ScreenSpeech(m_year.Text(), nameHeard);
  // With the suite's own reader the screen's speech is the view's focus
  // speech: after a message under way (a dialog's last word as the focus
  // comes back), once however often the focus lands, and not cut by a
  // field's focus speech after it.
  if (voice->ReaderReadsFocus()) voice->ReadText(speech, 1, 1);
  else voice->ReadFocusHeading(speech);
}

// The focus came into the view from outside. From another pane of the
// window the screen is named as a message: the reading of the field the focus
// lands on (its focus speech, or a reader that reads the focus) follows it
// instead of cutting it off or going without it. A window that comes back (a
// dialog closed over it) names it as the heading of the field's focus speech:
// after a message under way, and before the field, which does not cut it.
void CChartViewBase::NameScreen(bool fromThisWindow) {
  CVoiceReader* voice = ZvVoice();
  // A focus that only passes through on its way to another screen names
  // nothing.
  if (!voice || CZvKeyRouter::FocusBackFromMenu() || voice->IsFocusQuiet()) return;
  // Same wording as the accessible name set in the constructor, so a screen reader and the
  // program's own voice give the screen one name.
  const std::string name = std::string(m_model.ScreenName()) + "画面";
  if (fromThisWindow) ZvSpeak(name);
  else voice->ReadFocusHeading(name);
}

// A field takes the focus from outside the view: the screen is named before
// the field says itself.
bool CChartViewBase::eventFilter(QObject* watched, QEvent* event) {
  // Qt delivers FocusIn before it emits focusChanged. Marking the focus as inside here means that
  // OnFocusChanged, which runs next, does not take this as a new arrival and the name is said
  // once. After a menu the mark is set but nothing is said.
  if (event->type() == QEvent::FocusIn && !m_bFocusInside && m_bInitialized && !m_host.IsClosing()) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    m_bFocusInside = true;
    if (!CZvKeyRouter::IsMenuFocusReason(reason)) NameScreen(reason != Qt::ActiveWindowFocusReason);
  }
  return CZvFormViewBase::eventFilter(watched, event);
}

// Picks the ID for this view's kind. Hints and commands come in pairs, and the one for the other
// kind must have no effect here.
int CChartViewBase::CommandOf(int firstVisitId, int returnVisitId) const {
  return m_model.GetKind() == ChartFormModel::kFirstVisit ? firstVisitId : returnVisitId;
}

// The payload is either a number, usually an ID to compare, or a pointer to a record. A missing or
// different payload leaves number or record null, so the cases test for that before they use it.
void CChartViewBase::OnUpdate(CZvView* sender, int hint, const HintPayload& payload) {
  const bool first = m_model.GetKind() == ChartFormModel::kFirstVisit;
  const int* number = std::get_if<int>(&payload);
  Serializable* const* object = std::get_if<Serializable*>(&payload);
  const auto* record = object ? dynamic_cast<const CDovraDataBase*>(*object) : nullptr;
  switch (hint) {
    case ID_INIDOVRA_SELECTED:
    case ID_REDOVRA_SELECTED:
      // A view in its own window keeps its chart whatever is selected in the tree.
      if (hint != CommandOf(ID_INIDOVRA_SELECTED, ID_REDOVRA_SELECTED) || m_bOwnWindow || !record) return;
    {
      CPerson person;
      CIniDovraData firstVisit;
      // If an owner cannot be fetched, the view goes on showing the chart it had.
      if (!SelectedOwners(*record, person, firstVisit)) return;
      // Makes OnInitialUpdate rebuild the form, as the selected chart may have other optional
      // items.
      m_bInitialized = false;
      m_model.SetRecord(person, first ? nullptr : &firstVisit, *record);
      OnInitialUpdate();
      return;
    }
    case ID_READ_PERSON:
      if (number && *number == m_model.Person().Find("ID")->GetInt() && ZvVoice()) m_model.Person().ReadAloud(*ZvVoice());
      return;
    case ID_READ_INIDOVRA:
    case ID_READ_REDOVRA:
      if (hint == CommandOf(ID_READ_INIDOVRA, ID_READ_REDOVRA) && number && *number == m_model.ChartId() && ZvVoice())
        m_model.Chart().ReadAloud(*ZvVoice());
      return;
    case ID_SAVE_INIDOVRA_HINT:
    case ID_SAVE_REDOVRA_HINT:
      if (hint == CommandOf(ID_SAVE_INIDOVRA_HINT, ID_SAVE_REDOVRA_HINT)) DoSave();
      return;
    case ID_INIDOVRA_CHANGED:
    case ID_REDOVRA_CHANGED:
      // The saving view already has these values; without the sender test it would copy its own
      // record onto itself and refill its form.
      if (hint != CommandOf(ID_INIDOVRA_CHANGED, ID_REDOVRA_CHANGED) || sender == this || !record ||
          !m_model.IsSameChart(*record))
        return;
      m_model.TakeChanged(*record);
      // The form is filled but not rebuilt, which relies on the same chart still having the same
      // template items.
      FillForm();
      return;
    case ID_SAVE_BEFORE_CLOSE:
      // Save rather than DoSave: the chart is only stored, with no hints to other views, no speech
      // and no return of the focus.
      Save();
      return;
    default:
      CZvFormViewBase::OnUpdate(sender, hint, payload);
  }
}

// Finds the patient and, for a return visit, the first-visit chart that a selected record belongs
// to. The host's working records are used when their IDs match, and the server is asked only when
// they differ. A record without such an ID (0) takes the working record as it is.
bool CChartViewBase::SelectedOwners(const CDovraDataBase& chart, CPerson& person, CIniDovraData& firstVisit) {
  auto idOf = [](const CDovraDataBase& record, const char* key) {
    const DataItem* item = record.Find(key);
    return item ? item->GetInt() : 0;
  };
  person = m_host.WorkPerson();
  const int personId = idOf(chart, "顧客ID");
  if (personId != 0 && idOf(person, "ID") != personId) {
    if (const int result = m_host.GetPerson(personId, person); result != 0) {
      ZvMessageBox(this, m_host.ErrorText(result));
      return false;
    }
  }
  // A first-visit chart has no other chart above it; the caller then passes null to SetRecord.
  if (m_model.GetKind() == ChartFormModel::kFirstVisit) return true;
  firstVisit = m_host.WorkIniDovra();
  const int firstId = idOf(chart, "初診ID");
  if (firstId != 0 && idOf(firstVisit, "ID") != firstId) {
    if (const int result = m_host.GetIniDovra(firstId, firstVisit); result != 0) {
      ZvMessageBox(this, m_host.ErrorText(result));
      return false;
    }
  }
  return true;
}

void CChartViewBase::OnFocusChanged(QWidget* old, QWidget* now) {
  // A fee box counts as left only when the focus goes outside it, not when it moves between the
  // box and its inner edit.
  for (std::size_t fee = 0; fee < m_fee.size(); ++fee)
    if (IsInside(&m_fee[fee], old) && !IsInside(&m_fee[fee], now)) OnFeeLeft(static_cast<int>(fee));
  // Read before it is overwritten: it tells an arrival from outside from a move within the view.
  const bool wasInside = m_bFocusInside;
  m_bFocusInside = IsInside(this, now);
  // A view whose form is still being built has nothing to say yet.
  if (!m_bFocusInside || !m_bInitialized) return;
  const bool closing = m_host.IsClosing();
  // The event filter sits on the fields, not on the view, so an arrival on the view itself is
  // dealt with here. The name is said first and then the focus is handed on. That call enters this
  // method again with the field as the new focus, and m_bFocusInside keeps the name from being
  // repeated.
  if (now == this) {
    QWidget* remembered = GetFocusControl();
    if (remembered && remembered != this && remembered->isVisible() && remembered->isEnabled()) {
      // Without an old widget the focus came from outside the application, which is treated like a
      // window coming back.
      if (!wasInside && !closing) NameScreen(old && old->window() == window());
      remembered->setFocus(Qt::OtherFocusReason);
    } else if (!closing && !CZvKeyRouter::FocusBackFromMenu()) {
      // The screen's speech names it: the name is not said before it too.
      // A menu closing gives the view the focus back unsaid.
      SpeakScreen();
    }
    return;
  }
  // Scrolls the form when Tab reaches a field outside the visible part.
  ensureWidgetVisible(now, 0, 2);
}

// Puts a newly typed fee at the top of both the box and the stored presets, so the two lists keep
// the same order.
void CChartViewBase::OnFeeLeft(int fee) {
  CZvVIntegerComboBox& box = m_fee[static_cast<std::size_t>(fee)];
  const std::string text = box.Text();
  std::vector<std::string> entries;
  for (int i = 0; i < box.count(); ++i) entries.push_back(box.itemText(i).toStdString());
  // Passing false for the selection is enough, because a text equal to an entry is turned away by
  // the comparison with the entries.
  if (!m_model.ShouldAddTypedFee(text, false, entries)) return;
  const QSignalBlocker block(&box);
  box.insertItem(0, QString::fromStdString(text));
  // Inserting an entry can change what an editable combo box shows, so the typed text is set
  // again.
  box.setEditText(QString::fromStdString(text));
  m_model.AddPreset(fee, text, false);
}

// Ctrl+3 asks the host for the fixed charge number 3 of the fee that has the focus. In a fee box
// the key counts as used even when the host gives no text; elsewhere false leaves it to other
// handlers.
bool CChartViewBase::OnFixedChargeKey(QKeyEvent* event) {
  QWidget* focus = QApplication::focusWidget();
  for (std::size_t fee = 0; fee < m_fee.size(); ++fee) {
    if (!IsInside(&m_fee[fee], focus)) continue;
    // The inner edit is preferred because it has the focus and carries the fee kind set in
    // OnInitialUpdate.
    QWidget* field = m_fee[fee].lineEdit() ? static_cast<QWidget*>(m_fee[fee].lineEdit()) : &m_fee[fee];
    const int n = event->key() - Qt::Key_0;
    const std::string text = m_host.FixedChargeText(field, m_model.PatientId(), n);
    if (!text.empty()) ZvSpeak(ChartFormModel::FixedChargeSpeech(static_cast<int>(fee), text));
    return true;
  }
  return false;
}

// False means that the view does not answer for the command, and enabled is then left unset. In
// the pane that holds for every command.
bool CChartViewBase::CommandState(unsigned id, bool& enabled) {
  if (!m_bOwnWindow) return false;
  switch (id) {
    case ID_SAVE_INIDOVRA:
    case ID_SAVE_REDOVRA:
    case ID_CLOSE_INIDOVRA:
    case ID_CLOSE_REDOVRA:
      // Refuses the save and close commands of the other chart kind, which share these cases.
      if (static_cast<int>(id) != CommandOf(ID_SAVE_INIDOVRA, ID_SAVE_REDOVRA) &&
          static_cast<int>(id) != CommandOf(ID_CLOSE_INIDOVRA, ID_CLOSE_REDOVRA))
        return false;
      enabled = true;
      return true;
    case ID_GUIDE_PERSON:
    case ID_GUIDE_DATA:
      enabled = m_model.IsDataSet();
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

// Does not look at the chart kind, unlike CommandState: either kind's save or close command acts
// on this view.
void CChartViewBase::RunCommand(unsigned id) {
  CVoiceReader* voice = ZvVoice();
  switch (id) {
    case ID_SAVE_INIDOVRA:
    case ID_SAVE_REDOVRA: OnSaveCommand(); break;
    case ID_CLOSE_INIDOVRA:
    case ID_CLOSE_REDOVRA: OnCloseCommand(); break;
    case ID_GUIDE_PERSON:
      if (voice) m_model.Person().ReadAloud(*voice);
      break;
    case ID_GUIDE_DATA:
      if (voice) m_model.Chart().ReadAloud(*voice);
      break;
    case ID_EDIT_UNDO:
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE:
      // The state is asked again at the moment of running, so the command does nothing if the
      // focused box cannot take it.
      if (QWidget* box = FocusedEditBox(this); EditCommandEnabled(id, box)) RunEditCommand(id, box);
      break;
    default: break;
  }
}

// Returns true when the key is used up here. Other keys go to the base class or, with a plain
// false, on to the field.
bool CChartViewBase::PreTranslateKey(QKeyEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  // Other flags, such as the one for the numeric keypad, are masked out, so Ctrl+digit works from
  // there too.
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  const int key = event->key();
  // F1 to F5 are left alone, without asking the base class either.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F5) return false;
  if (mods == Qt::ControlModifier) {
    if (key >= Qt::Key_1 && key <= Qt::Key_9 && OnFixedChargeKey(event)) return true;
    auto command = [this](unsigned id) {
      // Deleting and creating charts is not done by this view, so these commands go to the main
      // window.
      if (auto* target = dynamic_cast<IZvCommandTarget*>(window())) target->OnCommand(id);
    };
    switch (key) {
      case Qt::Key_S: OnSaveCommand(); return true;
      case Qt::Key_D: command(CommandOf(ID_DELETE_INIDOVRA, ID_DELETE_REDOVRA)); return true;
      case Qt::Key_N: command(CommandOf(ID_NEW_INIDOVRA, ID_NEW_REDOVRA)); return true;
      case Qt::Key_C:
        // With a selection the field copies it itself.
        if (IsEditWithSelection(QApplication::focusWidget())) return false;
        if (m_bOwnWindow) {
          // Spoken before closing, because OnCloseCommand may first ask whether to save.
          ZvSpeak(std::string(m_model.ScreenName()) + "画面を閉じます");
          OnCloseCommand();
          return true;
        }
        break;
      default: break;
    }
  }
  return CZvFormViewBase::PreTranslateKey(event);
}
