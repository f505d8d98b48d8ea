// The chart views where focus and keys are the behaviour: the tab order of
// the built form, names for screen readers, Ctrl+digit fixed charges, typed
// fees joining the presets, a refused date, the close question and the
// rebuild on another chart's selection.
#include "ScreenLook.h"
#include "tests/LookCheck.h"
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <map>

#include "ChartViewBase.h"
#include "ClientTestSupport.h"
#include "DovraIds.h"
#include "InidovraView.h"
#include "RedovraView.h"
#include "TestSupport.h"
#include "WindowHelpers.h"

using namespace dovra;

namespace {

// Serves the views in place of the document's host. Stores always succeed, charges and presets
// come from the maps, and the requests for charges and receipts are recorded for the tests to
// read.
class FakeViewHost : public IChartViewHost {
 public:
  int GetTemplate(int id, CTemplate& templ) override {
    templ = templates[id];
    return 0;
  }
  // The fixed IDs differ, 90 here and 91 for a return visit, so a chart's ID tells which call
  // stored it.
  int AddIniDovra(CIniDovraData& chart, int& id) override {
    ++adds;
    id = 90;
    chart["ID"].SetValue(kKindLong, id);
    return 0;
  }
  // Only counted: no test here reads back what an update contained.
  int UpdateIniDovra(int, const CIniDovraData&) override {
    ++updates;
    return 0;
  }
  int AddDovra(CDovraData& chart, int& id) override {
    ++adds;
    id = 91;
    chart["ID"].SetValue(kKindLong, id);
    return 0;
  }
  int UpdateDovra(int, const CDovraData&) override {
    ++updates;
    return 0;
  }
  std::string ErrorText(int code) override { return "error " + std::to_string(code); }
  std::vector<std::string> ReadPresets(int fee, int kind) override { return presets[{fee, kind}]; }
  bool WritePresets(int fee, int kind, const std::vector<std::string>& values) override {
    presets[{fee, kind}] = values;
    return true;
  }
  std::string FirstVisitFeeItem() override { return ""; }
  // Hands out the host's own person, not a copy, so what a view writes through the reference stays
  // in the host. GetPerson below fills the caller's object instead.
  CPerson& WorkPerson() override { return person; }
  CIniDovraData& WorkIniDovra() override { return firstVisit; }
  int GetPerson(int, CPerson& p) override {
    p = person;
    return 0;
  }
  int GetIniDovra(int, CIniDovraData& chart) override {
    chart = firstVisit;
    return 0;
  }
  void SetBusy(bool) override {}
  bool IsClosing() override { return false; }
  // The kind comes from the field's "userData" property and n counts from 1, so n must be at least
  // 1: with 3000 and 2500 listed, n = 2 gives 2500. The request is recorded before the lookup, so
  // a miss can be checked too. Past the end of the list the field keeps its text and the result is
  // empty.
  std::string FixedChargeText(QWidget* field, int patientId, int n) override {
    asked.push_back({field->property("userData").toInt(), patientId, n});
    const std::vector<int>& list = charges[field->property("userData").toInt()];
    if (n > static_cast<int>(list.size())) return "";
    const std::string text = std::to_string(list[static_cast<std::size_t>(n - 1)]);
    // Writing through the property works for any widget that has a "text" property, without
    // knowing its class.
    field->setProperty("text", QString::fromStdString(text));
    return text;
  }
  bool TreeLoadFailed() override { return false; }
  void OpenReceiptDialog(const ReceiptDialogRequest& request) override { receipts.push_back(request.kind); }

  std::map<int, CTemplate> templates;
  std::map<std::pair<int, int>, std::vector<std::string>> presets;
  std::map<int, std::vector<int>> charges;
  struct Ask {
    int kind, patient, n;
  };
  std::vector<Ask> asked;
  std::vector<int> receipts;
  int adds = 0, updates = 0;
  CPerson person;
  CIniDovraData firstVisit;
};

// The order of the pairs is the order of the edits on the form, and an item's position also
// decides its control id.
CTemplate TemplateOf(int id, const std::vector<std::pair<std::string, std::int32_t>>& items) {
  CTemplate t;
  t.id = id;
  t.name = "K\\雛型" + std::to_string(id);
  for (const auto& [name, kind] : items) {
    t.items.items[name] = DataItem(name, kind);
    t.items.nameList.push_back(name);
  }
  return t;
}

class ChartViewTest : public clienttest::ContextFixture {
 protected:
  void SetUp() override {
    ContextFixture::SetUp();
    host.person["ID"].SetValue(kKindLong, 12);
    host.person["名前"].SetValueFromText(kKindText, "山田");
    // Template 5 starts with the key 親ID, which gets no edit, so its edits begin at 4001. Template
    // 6 has no key, and its single edit is 4000.
    host.templates[5] = TemplateOf(5, {{"親ID", kKindLong}, {"体温", kKindFloat}, {"所見", kKindText}});
    host.templates[6] = TemplateOf(6, {{"脈拍", kKindLong}});
    host.firstVisit["ID"].SetValue(kKindLong, 8);
    host.firstVisit["主訴・病名"].SetValueFromText(kKindLongText, "腰痛");
  }
  // The view in a frame of its own, as the document opens a new chart.
  template <class View>
  View* OpenNew(int templateId) {
    auto* view = new View(doc, host);
    auto* frame = new QMdiSubWindow;
    // Closing the frame destroys it together with the view, so a view pointer is no longer valid
    // after a close. The close test watches the view with a QPointer for that reason.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWidget(view);
    area.addSubWindow(frame);
    area.resize(900, 700);
    area.show();
    frame->show();
    // A return visit also needs its first-visit chart. The choice is made at compile time because
    // the two StartNewRecord calls take different arguments, and the branch not taken isn't
    // compiled for the other view.
    if constexpr (std::is_same_v<View, CRedovraView>) view->StartNewRecord(host.person, host.firstVisit, templateId);
    else view->StartNewRecord(host.person, templateId);
    Pump();
    return view;
  }
  // Lets focus changes and posted events arrive. Deferred deletes are not carried out by
  // processEvents when it is called like this, so they are sent separately; otherwise closed
  // frames and replaced controls would linger.
  static void Pump() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Keys go to whatever has the focus, as they would from a keyboard, so a test has to set the
  // focus first. A failed assertion here leaves only this helper; the calling test goes on.
  static void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
    Pump();
  }
  // A missing widget gives -1, so a lost focus shows up in the tab order instead of crashing the
  // test.
  static int IdOf(const QWidget* w) { return w ? GetDlgCtrlID(w) : -1; }

  clienttest::TestDocHost docHost;
  CClientSocket socket;
  // doc is built from socket and docHost, so both must be declared before it.
  CDovraDoc doc{socket, docHost};
  FakeViewHost host;
  // Declared last and therefore destroyed first: the views in it refer to doc and host, which must
  // still exist at that moment.
  QMdiArea area;
};

TEST_F(ChartViewTest, TabWalksTheFormInOrderAndEveryStopHasAName) {
  CInidovraView* view = OpenNew<CInidovraView>(5);
  ASSERT_EQ(view->OptionalEdits().size(), 2u);
  EXPECT_EQ(IdOf(view->OptionalEdits()[0]), 4001);
  EXPECT_EQ(IdOf(view->OptionalEdits()[1]), 4002);
  EXPECT_EQ(view->OptionalEdits()[1]->LimitText(), 2000);
  // The walk starts at the year, the first of the eleven stops.
  view->DateBox(0).setFocus();
  Pump();
  std::vector<int> order;
  std::vector<std::string> unnamed;
  for (int i = 0; i < 11; ++i) {
    QWidget* focus = QApplication::focusWidget();
    // In an editable combo box the inner line edit may hold the focus. Its parent, the box,
    // carries the id and the name, so that one is recorded.
    QWidget* control = focus && qobject_cast<QComboBox*>(focus->parentWidget()) ? focus->parentWidget() : focus;
    order.push_back(IdOf(control));
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    // A button's own text serves as its name; any other control needs an accessible name.
    if (control && control->accessibleName().isEmpty() && !(button && !button->text().isEmpty())) unnamed.push_back(std::to_string(IdOf(control)));
    Press(Qt::Key_Tab);
  }
  // The date boxes come first, then the three fees, the complaint 1051 and the two optional edits.
  // Two further controls close the round.
  EXPECT_EQ(order, (std::vector<int>{1000, 1006, 1007, 1262, 1263, 1264, 1051, 4001, 4002, 1046, 1050}));
  EXPECT_TRUE(unnamed.empty()) << ::testing::PrintToString(unnamed);
  EXPECT_EQ(view->windowTitle().toStdString(), "初診カルテ - 新規");
}

// Fee positions count from 0 and charge kinds from 1, so the first box asks for kind 1. Ctrl+2
// there gives 2500, and Ctrl+3 in the second box gives 700. Ctrl+5 asks for more than the three
// charges listed and leaves the box empty.
TEST_F(ChartViewTest, CtrlDigitPutsTheFixedChargeOfTheBoxsKind) {
  host.charges[1] = {3000, 2500};
  host.charges[2] = {500, 600, 700};
  CRedovraView* view = OpenNew<CRedovraView>(6);
  struct Case {
    int fee;
    int key;
    const char* text;
  } cases[] = {{0, Qt::Key_2, "2500"}, {1, Qt::Key_5, ""}, {1, Qt::Key_3, "700"}};
  for (const Case& c : cases) {
    CZvVIntegerComboBox& box = view->FeeBox(c.fee);
    // Cleared first, so that the empty text expected for Ctrl+5 can't be confused with something
    // left in the box.
    box.setEditText("");
    box.lineEdit()->setFocus();
    Pump();
    Press(c.key, Qt::ControlModifier);
    EXPECT_EQ(box.currentText().toStdString(), c.text) << "fee " << c.fee << " key " << c.key - Qt::Key_0;
    ASSERT_FALSE(host.asked.empty());
    EXPECT_EQ(host.asked.back().kind, c.fee + 1);
    EXPECT_EQ(host.asked.back().patient, 12);
    // Qt's digit keys are consecutive, so subtracting Key_0 gives the digit pressed.
    EXPECT_EQ(host.asked.back().n, c.key - Qt::Key_0);
  }
  EXPECT_EQ(host.adds, 0) << "Ctrl+digit never saves";
}

// The fee is added when the focus leaves the box, not while it is typed. 4500 goes on top of 1000,
// a fee already listed isn't repeated, and 0 is added for a return visit only.
TEST_F(ChartViewTest, ATypedFeeJoinsTheTopOfItsListWhenTheBoxIsLeft) {
  struct Case {
    bool returnVisit;
    const char* typed;
    std::vector<std::string> list;
  } cases[] = {
      {false, "4500", {"4500", "1000"}},
      {false, "0", {"1000"}},
      {true, "0", {"0", "1000"}},
      {true, "1000", {"1000"}},
  };
  for (const Case& c : cases) {
    const int kind = c.returnVisit ? 1 : 0;
    // The list is set anew because the cases of one kind share it; otherwise a 4500 added earlier
    // would still be there.
    host.presets[{0, kind}] = {"1000"};
    // Both branches are cast to the common base, since the conditional needs one type for the two
    // views.
    CChartViewBase* view = c.returnVisit ? static_cast<CChartViewBase*>(OpenNew<CRedovraView>(6))
                                         : static_cast<CChartViewBase*>(OpenNew<CInidovraView>(5));
    view->FeeBox(0).lineEdit()->setFocus();
    Pump();
    QTest::keyClicks(view->FeeBox(0).lineEdit(), QString::fromUtf8(c.typed));
    Press(Qt::Key_Tab);
    EXPECT_EQ(host.presets[std::make_pair(0, kind)], c.list) << c.typed << " kind " << kind;
    EXPECT_EQ(view->FeeBox(0).itemText(0).toStdString(), c.list.front()) << c.typed;
    // The box keeps what was typed even when it was not added to the list, as with 0 on a first
    // visit.
    EXPECT_EQ(view->FeeBox(0).currentText().toStdString(), c.typed);
  }
}

TEST_F(ChartViewTest, ARefusedDateSendsTheCaretToTheDayWithItsTextSelected) {
  CInidovraView* view = OpenNew<CInidovraView>(5);
  // 30 February exists in no year, so the result doesn't depend on the year the form was opened
  // with.
  view->DateBox(1).setText("2");
  view->DateBox(2).setText("30");
  // The focus starts away from the day box, so finding it there afterwards proves that the view
  // moved it.
  view->DateBox(0).setFocus();
  Pump();
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(boxes, std::vector<std::string>{"初診日の入力に誤りがあります。"});
  EXPECT_EQ(QApplication::focusWidget(), &view->DateBox(2));
  // With the text selected, the next digit typed replaces the wrong day.
  EXPECT_EQ(view->DateBox(2).selectedText().toStdString(), "30");
  EXPECT_EQ(host.adds, 0);
}

// Cancel leaves the view open and stores nothing, No closes without storing, and Yes adds the
// chart once and then closes.
TEST_F(ChartViewTest, ClosingAChangedChartAsksAndCancelKeepsIt) {
  struct Case {
    int answer;
    bool closed;
    int adds;
  } cases[] = {{IDCANCEL, false, 0}, {IDNO, true, 0}, {IDYES, true, 1}};
  for (const Case& c : cases) {
    host.adds = 0;
    boxes.clear();
    // Turns null when the view is destroyed, which is how the test sees whether it was closed.
    QPointer<CInidovraView> view = OpenNew<CInidovraView>(5);
    view->ComplaintBox()->SetText("肩こり");
    view->ComplaintBox()->setFocus();
    Pump();
    // The answer has to be waiting before the key is pressed, because the question comes up while
    // Press is still running.
    answers = {c.answer};
    Press(Qt::Key_C, Qt::ControlModifier);
    Pump();
    EXPECT_EQ(boxes, std::vector<std::string>{"保存しますか？"}) << c.answer;
    EXPECT_EQ(view.isNull(), c.closed) << c.answer;
    EXPECT_EQ(host.adds, c.adds) << c.answer;
    // After Cancel the view is still there. Deleting its frame takes the view with it, so the next
    // case starts without it.
    if (view) view->window()->close(), delete view->parentWidget();
    Pump();
  }
}

TEST_F(ChartViewTest, SavingANewChartTwiceFromItsWindowAddsItOnce) {
  CRedovraView* view = OpenNew<CRedovraView>(6);
  // The hint goes through the document to the view. The first save adds the chart and the model
  // keeps ID 91; the second finds that ID and updates.
  doc.UpdateAllViews(nullptr, ID_SAVE_REDOVRA_HINT);
  doc.UpdateAllViews(nullptr, ID_SAVE_REDOVRA_HINT);
  EXPECT_EQ(host.adds, 1);
  EXPECT_EQ(host.updates, 1);
  EXPECT_EQ(view->Model().ChartId(), 91);
  view->OnOpenReceiptDlg();
  // The receipt request of a return visit carries kind 1.
  EXPECT_EQ(host.receipts, std::vector<int>{1});
}

TEST_F(ChartViewTest, TheDataPaneFollowsTheSelectionAndRebuildsForAnotherTemplate) {
  // Built without an MDI frame, as the data pane has it, which is what IsOwnWindow and the hidden
  // close button depend on.
  CInidovraView view(doc, host);
  view.resize(700, 500);
  view.show();
  CIniDovraData chart;
  chart["ID"].SetValue(kKindLong, 8);
  chart["初診日"].SetDate(CZvDate(2023, 7, 9));
  chart.SetTemplate(host.templates[5].name, host.templates[5].items);
  doc.UpdateAllViews(nullptr, ID_INIDOVRA_SELECTED, static_cast<Serializable*>(&chart));
  EXPECT_EQ(view.OptionalEdits().size(), 2u);
  EXPECT_EQ(view.DateBox(0).text().toStdString(), "2023");
  EXPECT_FALSE(view.findChild<QWidget*>()->isHidden());
  // The chart keeps its ID 8 and changes only its template. The view must still rebuild: the two
  // edits of template 5 give way to the single one of template 6.
  chart.SetTemplate(host.templates[6].name, host.templates[6].items);
  doc.UpdateAllViews(nullptr, ID_INIDOVRA_SELECTED, static_cast<Serializable*>(&chart));
  // Lets pending events and deferred deletes run before the rebuilt form is examined.
  Pump();
  ASSERT_EQ(view.OptionalEdits().size(), 1u);
  EXPECT_EQ(IdOf(view.OptionalEdits()[0]), 4000);
  EXPECT_FALSE(view.IsOwnWindow());
  EXPECT_FALSE(view.GetDlgItem(CChartViewBase::kIdClose)->isVisible()) << "no close button in the data pane";
}

}  // namespace

namespace {

// Without a handler the document returns false and leaves one trace line. Once onOpenReceipt is
// set, the request is passed on and the result is true.
TEST_F(ChartViewTest, TheReceiptIsAskedOfTheDocumentWhichNeedsNoReceiptDialog) {
  ReceiptDialogRequest request;
  request.kind = 1;
  EXPECT_FALSE(doc.OpenReceiptDialog(request)) << "nothing opens while no receipt dialog is there";
  EXPECT_EQ(TraceCount("[CDovraDoc::OpenReceiptDialog]"), 1);
  std::vector<int> opened;
  doc.onOpenReceipt = [&](const ReceiptDialogRequest& r) { opened.push_back(r.kind); };
  EXPECT_TRUE(doc.OpenReceiptDialog(request));
  EXPECT_EQ(opened, std::vector<int>{1});
}

TEST_F(ChartViewTest, BothChartsShowEveryTextAndFrame) {
  // Installed before a view is opened, so that the form is built and laid out with the look being
  // checked.
  InstallScreenLook();
  OpenNew<CInidovraView>(5);
  // OpenNew sizes the area to 900 by 700, so the larger size has to be set after it and not
  // before.
  area.resize(1280, 1000);
  Pump();
  looktest::SaveShot(area, "first-visit-chart");
  std::vector<std::string> faults = looktest::LookFaults(area);
  EXPECT_TRUE(faults.empty()) << "first visit:\n" << looktest::Listed(faults);
  // The first chart is closed before the next is opened, so the second picture and its faults
  // belong to the return visit alone.
  area.closeAllSubWindows();
  Pump();
  OpenNew<CRedovraView>(6);
  area.resize(1280, 1000);
  Pump();
  looktest::SaveShot(area, "return-visit-chart");
  faults = looktest::LookFaults(area);
  EXPECT_TRUE(faults.empty()) << "return visit:\n" << looktest::Listed(faults);
}

}  // namespace
