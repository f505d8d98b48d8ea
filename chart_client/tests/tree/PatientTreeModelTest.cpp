/*
 * Runs PatientTreeModel against an in-memory source that answers fetches from maps and logs most
 * of them as short codes, so a test can assert both the resulting tree and the requests behind it.
 * The usual path is DoLoad, which obtains the patient IDs or search elements, then MakeTree, which
 * turns them into nodes, then a selection, expansion, insertion or removal. Spoken text, messages
 * and questions come back through the model's callbacks and are collected in vectors. Because the
 * log accumulates, tests clear it just before the step whose requests they compare.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "PatientTreeModel.h"

namespace {

// Serves both chart kinds: MakeIni writes the date as the first-visit date and uses the complaint,
// while MakeRe writes it as the treatment date and ignores the complaint.
struct Chart {
  int id;
  std::string date;
  std::string complaint;
};

// A scripted server: patients, their charts newest first, and a log of every
// fetch.
class ScriptedSource : public PatientTreeSource {
 public:
  // The order here is the order the lists return; the source records the requested sort clause but
  // does not apply it.
  std::vector<int> ids;
  // Also decides whether a patient exists: GetPerson answers 26 for an ID that has no entry here.
  std::map<int, std::string> furigana;
  std::map<int, std::vector<Chart>> iniCharts;  // by patient
  std::map<int, std::vector<Chart>> reCharts;   // by first-visit chart
  std::map<int, int> failPerson;                // patient ID -> result code
  std::vector<std::string> log;
  std::string lastOrder, lastColumn, lastValue;
  std::vector<CPersonTreeElem> found;  // what a condition search finds
  // Returned after the list has been filled, as is listCode, so a failing code arrives together
  // with data and shows whether the model discards it.
  int searchCode = 0;
  int listCode = 0;

  void AddPatients(int count) {
    for (int id = 1; id <= count; ++id) {
      ids.push_back(id);
      furigana[id] = "カナ" + std::to_string(id);
    }
  }

  int GetIdList(const std::string& order, std::vector<int>& out) override {
    lastOrder = order;
    out = ids;
    return 0;
  }
  // Returns the whole ID list whatever the value is, so a test of the name search checks what was
  // sent, not which patients match.
  int GetIdList2(const std::string& column, const std::string& value, const std::string& order,
                 std::vector<int>& out) override {
    lastColumn = column;
    lastValue = value;
    lastOrder = order;
    out = ids;
    return 0;
  }
  // The request is logged before any outcome is decided, so failed fetches count too. A scripted
  // failure wins over the lookup of the patient.
  int GetPerson(int id, CPerson& record) override {
    log.push_back("P" + std::to_string(id));
    if (failPerson.count(id)) return failPerson[id];
    if (!furigana.count(id)) return 26;
    // Starts from an empty record so that no item of the caller's previous patient survives.
    record = CPerson();
    record.SetItemText("ID", std::to_string(id));
    record.SetItemText("フリガナ", furigana[id]);
    record.SetItemText("名前", "名" + std::to_string(id));
    record.SetItemText("住所１", "住所" + std::to_string(id));
    return 0;
  }
  // A chart is requested by its own ID alone, so the search runs over the charts of each patient,
  // and the map key found on the way supplies the 顧客ID that links the chart to its patient.
  int GetIniDovra(int id, CIniDovraData& record) override {
    log.push_back("I" + std::to_string(id));
    for (auto& [person, charts] : iniCharts)
      for (auto& c : charts)
        if (c.id == id) {
          record = MakeIni(person, c);
          return 0;
        }
    return 26;
  }
  // The record names its first-visit chart but not the patient, so the patient can only be reached
  // through that chart.
  int GetReDovra(int id, CDovraData& record) override {
    log.push_back("R" + std::to_string(id));
    for (auto& [ini, charts] : reCharts)
      for (auto& c : charts)
        if (c.id == id) {
          record = MakeRe(ini, c);
          return 0;
        }
    return 26;
  }
  int GetIniDovraList(int personId, const std::string&, std::vector<CIniDovraData>& list) override {
    log.push_back("IL" + std::to_string(personId));
    list.clear();
    // An unknown patient gets an empty entry here and the call still succeeds, so having no charts
    // is not an error.
    for (auto& c : iniCharts[personId]) list.push_back(MakeIni(personId, c));
    return 0;
  }
  int GetReDovraList(int iniId, const std::string&, std::vector<CDovraData>& list) override {
    log.push_back("RL" + std::to_string(iniId));
    list.clear();
    for (auto& c : reCharts[iniId]) list.push_back(MakeRe(iniId, c));
    return 0;
  }

  // The column is recorded but not used for matching: a patient matches when the value equals
  // either the furigana or the ID, so "カナ2" finds patient 2 and "77" finds nobody. Matches are
  // built through GetPerson and therefore leave P entries in the log.
  int GetPersonList(const std::string& column, const std::string& value, const std::string& order,
                    std::vector<CPerson>& list) override {
    lastColumn = column;
    lastValue = value;
    lastOrder = order;
    list.clear();
    for (int id : ids)
      if (value == furigana[id] || value == std::to_string(id)) {
        CPerson record;
        GetPerson(id, record);
        list.push_back(record);
      }
    return listCode;
  }
  // The conditions are ignored; the result is whatever the test has put in found.
  int GetSearchList(const CSearchConditions&, const std::string& order, std::vector<CPersonTreeElem>& list) override {
    log.push_back("S");
    lastOrder = order;
    list = found;
    return searchCode;
  }

  static CIniDovraData MakeIni(int personId, const Chart& c) {
    CIniDovraData r;
    r.SetItemText("ID", std::to_string(c.id));
    r.SetItemText("顧客ID", std::to_string(personId));
    r.SetItemText("初診日", c.date);
    r.SetItemText("主訴・病名", c.complaint);
    return r;
  }
  static CDovraData MakeRe(int iniId, const Chart& c) {
    CDovraData r;
    r.SetItemText("ID", std::to_string(c.id));
    r.SetItemText("初診ID", std::to_string(iniId));
    r.SetItemText("診療日", c.date);
    return r;
  }
};

// Two patients, each with one first-visit chart holding two return visits.
struct TwoPatients : ::testing::Test {
  // Must stay declared before model, which is constructed from it.
  ScriptedSource source;
  PatientTreeModel model{source};
  std::vector<std::string> messages, speech;

  void SetUp() override {
    source.AddPatients(2);
    source.iniCharts[1] = {{11, "2026/03/01", "腰痛"}};
    source.iniCharts[2] = {{21, "2026/02/01", "肩こり"}};
    source.reCharts[11] = {{111, "2026/03/10", ""}, {112, "2026/03/05", ""}};
    source.reCharts[21] = {{211, "2026/02/10", ""}, {212, "2026/02/05", ""}};
    model.onMessage = [this](const std::string& m) { messages.push_back(m); };
    model.onSpeak = [this](const std::string& s) { speech.push_back(s); };
    // Level 3 builds down to the return visits, so Re finds its nodes without any further
    // expansion.
    model.expandLevel = 3;
    ASSERT_EQ(model.DoLoad(true), 0);
    // The full tree has 8 rows, 2 patients, 2 charts and 4 visits, so a window of 40 leaves
    // nothing to be added on demand.
    ASSERT_EQ(model.MakeTree(40), 0);
    // Building the tree fetches records as well; clearing the log leaves only what the test itself
    // causes.
    source.log.clear();
  }
  PatientTreeNode* Re(int person, int ini, int id) { return model.FindReDovraNode(person, ini, id); }
  std::vector<std::string> Labels(const PatientTreeNode* parent) {
    std::vector<std::string> out;
    for (auto& c : parent->children) out.push_back(c->label);
    return out;
  }
};

// The card number is padded to eight digits, so 42 becomes 00000042. A running number of -1 drops
// the number and its space, and an unknown prefix value acts like none.
TEST(PatientTreeLabels, PrefixNumberAndAddress) {
  TreeNodeInfo info;
  info.personId = 42;
  info.furigana = "ヤマダ";
  info.address = "東京都";
  struct Case {
    const char* name;
    int prefix, address, number;
    const char* label;
  } cases[] = {
      {"none", 0, 0, 3, "ヤマダ"},
      {"card number", 1, 0, 3, "00000042 ヤマダ"},
      {"running number", 2, 0, 3, "3 ヤマダ"},
      {"running number, no number", 2, 0, -1, "ヤマダ"},
      {"unknown prefix", 7, 0, 3, "ヤマダ"},
      {"address", 1, 1, 3, "00000042 ヤマダ 東京都"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PatientTreeModel::MakePersonLabel(c.prefix, c.address, info, c.number), c.label)
        << c.name;
}

// Kind 0 sorts by furigana and 1 by ID; direction 0 is ascending and 1 descending.
TEST(PatientTreeLabels, OrderClause) {
  ScriptedSource source;
  PatientTreeModel model(source);
  const char* expected[2][2] = {{"フリガナ ASC", "フリガナ DESC"}, {"ID ASC", "ID DESC"}};
  for (int kind = 0; kind < 2; ++kind)
    for (int dir = 0; dir < 2; ++dir) {
      model.sortKind = kind;
      model.sortDirection = dir;
      EXPECT_EQ(model.GetOrderClause(), expected[kind][dir]) << kind << "," << dir;
    }
}

// The text before "=" becomes the column and the rest the value, in which the half-width space
// turns into a full-width one before it is sent. The announced count of 3 is the size of the
// returned ID list.
TEST(PatientTreeLoad, NameSearchWidensSpacesAndPassesOrder) {
  ScriptedSource source;
  source.AddPatients(3);
  PatientTreeModel model(source);
  std::vector<std::string> speech;
  model.onSpeak = [&](const std::string& s) { speech.push_back(s); };
  model.sortKind = 1;
  model.sortDirection = 1;
  model.nameSearch = "フリガナ=ヤマダ タロウ";
  ASSERT_EQ(model.DoLoad(false), 0);
  EXPECT_EQ(source.lastColumn, "フリガナ");
  EXPECT_EQ(source.lastValue, "ヤマダ　タロウ");
  EXPECT_EQ(source.lastOrder, "ID DESC");
  ASSERT_EQ(speech.size(), 1u);
  EXPECT_EQ(speech[0], "個人情報該当件数は3件です。");
}

// A missing card number is an error, while a missing name or telephone number leads to the
// question whether to register it. The result is 0 when a patient is found or registration is
// declined, -2 when it is accepted, and -1 for a missing card number or a failed request.
TEST(PatientTreeLoad, LinkedPatientFoundMissingOrOfferedForRegistration) {
  struct Case {
    const char* name;
    const char* text;
    int code;
    bool yes;  // the answer to the registration question
    int result;
    const char* sentValue;
    std::size_t ids;
    std::vector<std::string> speech, messages, questions, registered;
  } cases[] = {
      {"found, spaces of both widths dropped", "フリガナ=カナ 　2", 0, false, 0, "カナ2", 1, {"個人情報該当件数は1件です。"}, {}, {}, {}},
      {"unknown card number", "顧客ID=77", 0, false, -1, "77", 0, {}, {"該当データは取得できません。"}, {}, {}},
      {"unknown name, declined", "フリガナ=ナイ", 0, false, 0, "ナイ", 0, {}, {}, {"該当データは見つかりませんでした。\nこの情報を登録しますか？"}, {}},
      {"unknown name, registered", "電話番号=03 1234", 0, true, -2, "031234", 0, {}, {}, {"該当データは見つかりませんでした。\nこの情報を登録しますか？"}, {"電話番号=031234"}},
      {"failed", "フリガナ=カナ1", 107, false, -1, "カナ1", 0, {}, {"107"}, {}, {}},
  };
  for (const Case& c : cases) {
    ScriptedSource source;
    source.AddPatients(3);
    source.listCode = c.code;
    PatientTreeModel model(source);
    std::vector<std::string> speech, messages, questions, registered;
    model.onSpeak = [&](const std::string& s) { speech.push_back(s); };
    model.onMessage = [&](const std::string& m) { messages.push_back(m); };
    model.onAskYesNo = [&](const std::string& q) {
      questions.push_back(q);
      return c.yes;
    };
    // Receives the value without its spaces, "031234" for "03 1234", the same form that was sent
    // to the source.
    model.onRegister = [&](const std::string& column, const std::string& value) { registered.push_back(column + "=" + value); };
    EXPECT_EQ(model.DoLoadPerson(c.text), c.result) << c.name;
    EXPECT_EQ(source.lastValue, c.sentValue) << c.name;
    EXPECT_EQ(source.lastOrder, "フリガナ ASC") << c.name;
    EXPECT_EQ(model.PersonIds().size(), c.ids) << c.name;
    EXPECT_EQ(speech, c.speech) << c.name;
    EXPECT_EQ(messages, c.messages) << c.name;
    EXPECT_EQ(questions, c.questions) << c.name;
    EXPECT_EQ(registered, c.registered) << c.name;
    // Follows the request's result code only: an unknown card number returns -1 yet does not count
    // as a failed load.
    EXPECT_EQ(model.LoadFailed(), c.code != 0) << c.name;
  }
}

// Month and day are padded with a space to two places, so 3/1 gives " 3月 1日". A return visit also
// carries the date of its first-visit chart in firstDate.
TEST_F(TwoPatients, ChartsNewestFirstWithNumbersAndDates) {
  auto* person = model.FindPersonNode(1);
  ASSERT_NE(person, nullptr);
  ASSERT_EQ(person->children.size(), 1u);
  EXPECT_EQ(person->children[0]->label, "1 腰痛 2026年 3月 1日(日)");
  EXPECT_EQ(Labels(person->children[0].get()),
            (std::vector<std::string>{"1 2026年 3月10日(火)", "2 2026年 3月 5日(木)"}));
  EXPECT_EQ(person->children[0]->children[1]->info.firstDate, "2026年 3月 1日(日)");
}

// Selecting fetches the record itself and then its parents upward, but skips parents already held
// from the previous selection. Going from 111 to 112 keeps chart 11 and patient 1, so only R112 is
// requested; going on to 211 changes both and needs three fetches.
TEST_F(TwoPatients, FetchesPerMove) {
  struct Move {
    const char* name;
    int person, ini, id;
    std::vector<std::string> fetches;
  } moves[] = {
      {"first return visit", 1, 11, 111, {"R111", "I11", "P1"}},
      {"sibling return visit", 1, 11, 112, {"R112"}},
      {"return visit of another patient", 2, 21, 211, {"R211", "I21", "P2"}},
  };
  PatientTreeNode* from = nullptr;
  for (const auto& m : moves) {
    PatientTreeNode* to = Re(m.person, m.ini, m.id);
    ASSERT_NE(to, nullptr) << m.name;
    source.log.clear();
    // Call SelChanging before SelectNode: it admits the move and closes the gate that SelectNode
    // opens again.
    ASSERT_TRUE(model.SelChanging(from, to)) << m.name;
    EXPECT_EQ(model.SelectNode(*to, 40), 0) << m.name;
    EXPECT_EQ(source.log, m.fetches) << m.name;
    from = to;
  }
  EXPECT_EQ(model.shown.recordId, 211);
}

// A refused move to the same record leaves the gate open. An accepted one closes it, so even a
// different record is refused until SelectNode has finished.
TEST_F(TwoPatients, SelectionGate) {
  PatientTreeNode* a = Re(1, 11, 111);
  EXPECT_FALSE(model.SelChanging(a, a)) << "same record";
  EXPECT_TRUE(model.SelectReady());
  EXPECT_TRUE(model.SelChanging(nullptr, a));
  EXPECT_FALSE(model.SelChanging(nullptr, Re(1, 11, 112))) << "while one is handled";
  model.SelectNode(*a, 40);
  EXPECT_TRUE(model.SelectReady());
}

// Without ChangePerson this move between siblings would log R112 alone; the extra P1 shows that
// the held patient is no longer used.
TEST_F(TwoPatients, ChangedPatientIsFetchedAgain) {
  model.SelectNode(*Re(1, 11, 111), 40);
  CPerson changed;
  source.GetPerson(1, changed);
  model.ChangePerson(changed);
  // Removes the P1 entry that the direct GetPerson call above has logged, along with those of the
  // first selection.
  source.log.clear();
  model.SelectNode(*Re(1, 11, 112), 40);
  EXPECT_EQ(source.log, (std::vector<std::string>{"R112", "P1"}));
}

// Codes 107 and 108 say nothing about whether the record exists, so the node must stay; only 26
// removes it. That case has to run last, because the other two need the node of patient 1.
TEST_F(TwoPatients, OnlyNotFoundRemovesTheNode) {
  struct Case {
    const char* name;
    int code;
    bool removed;
  } cases[] = {{"time-out", 107, false}, {"lost connection", 108, false}, {"not found", 26, true}};
  for (const auto& c : cases) {
    source.failPerson[1] = c.code;
    PatientTreeNode* person = model.FindPersonNode(1);
    ASSERT_NE(person, nullptr) << c.name;
    EXPECT_EQ(model.SelectNode(*person, 40), -1) << c.name;
    EXPECT_EQ(model.FindPersonNode(1) == nullptr, c.removed) << c.name;
    // A failed selection must open the gate too, or no later move would be accepted.
    EXPECT_TRUE(model.SelectReady()) << c.name;
  }
  EXPECT_EQ(model.requestedCaret, model.FindPersonNode(2)) << "the next patient gets the caret";
  EXPECT_EQ(messages.back(), "この個人情報は見つかりませんでした。削除された可能性があります。");
}

TEST_F(TwoPatients, NewFirstVisitChartGoesByDate) {
  struct Case {
    const char* name;
    const char* date;
    std::vector<int> order;
  } cases[] = {
      {"same day goes first", "2026/03/01", {31, 11}},
      {"older goes last", "2026/01/01", {11, 31}},
      {"newer goes first", "2026/04/01", {31, 11}},
  };
  for (const auto& c : cases) {
    // Rebuilds the tree from the source, which never holds chart 31, so each case inserts into a
    // tree where patient 1 has chart 11 alone.
    SetUp();
    CIniDovraData record = ScriptedSource::MakeIni(1, {31, c.date, "新"});
    PatientTreeNode* added = model.AddNewIniDovra(record);
    ASSERT_NE(added, nullptr) << c.name;
    auto* person = model.FindPersonNode(1);
    std::vector<int> order;
    for (std::size_t i = 0; i < person->children.size(); ++i) {
      order.push_back(person->children[i]->info.recordId);
      // Reads the number at the start of the label, which must follow the position after the
      // insertion: 1 for the first chart, 2 for the second.
      EXPECT_EQ(std::atoi(person->children[i]->label.c_str()), static_cast<int>(i) + 1) << c.name;
    }
    EXPECT_EQ(order, c.order) << c.name;
  }
}

TEST_F(TwoPatients, NewReturnVisitGoesByDateAndRenumbers) {
  // The chart 11 holds 111 (3/10) and 112 (3/5).
  CDovraData record = ScriptedSource::MakeRe(11, {113, "2026/03/05", ""});
  PatientTreeNode* added = model.AddNewReDovra(record);
  ASSERT_NE(added, nullptr);
  // Chart 113 ties with 112 on 3/5 and pushes it from number 2 to 3. Both labels show the same
  // date, so the index check below is what tells the two apart.
  EXPECT_EQ(Labels(model.FindIniDovraNode(1, 11)),
            (std::vector<std::string>{"1 2026年 3月10日(火)", "2 2026年 3月 5日(木)", "3 2026年 3月 5日(木)"}));
  EXPECT_EQ(added->Index(), 1) << "same day goes first";
  EXPECT_EQ(added->info.firstDate, "2026年 3月 1日(日)");
  // Chart 99 is not in the tree, so there is no parent to insert under: the result is null, the
  // load counts as failed and a message is shown.
  EXPECT_EQ(model.AddNewReDovra(ScriptedSource::MakeRe(99, {114, "2026/03/05", ""})), nullptr);
  EXPECT_TRUE(model.LoadFailed());
  EXPECT_EQ(messages.back(), "再診カルテの新規追加に失敗しました。");
}

// The returned node is where the caret goes: the next sibling, else the previous one, else the
// parent. Removing the last patient leaves nothing to show, so shown.kind falls back to 0, which
// is not a failure.
TEST_F(TwoPatients, RemovalMovesTheCaretOn) {
  PatientTreeNode* ini = model.FindIniDovraNode(1, 11);
  TreeNodeInfo first = Re(1, 11, 111)->info;
  EXPECT_EQ(model.RemoveReDovra(first), Re(1, 11, 112)) << "next sibling";
  EXPECT_EQ(Re(1, 11, 112)->label, "1 2026年 3月 5日(木)") << "renumbered";
  EXPECT_EQ(model.RemoveReDovra(Re(1, 11, 112)->info), ini) << "parent when alone";
  EXPECT_EQ(model.RemoveIniDovra(ini->info), model.FindPersonNode(1)) << "patient when alone";
  EXPECT_EQ(model.RemovePerson(model.FindPersonNode(2)->info), model.FindPersonNode(1))
      << "previous patient when last";
  model.RemovePerson(model.FindPersonNode(1)->info);
  EXPECT_EQ(model.FirstTop(), nullptr);
  EXPECT_EQ(model.shown.kind, 0);
  EXPECT_FALSE(model.LoadFailed());
  // An empty info matches no node; the call returns null and sets the failure flag, which the
  // successful removals left unset.
  EXPECT_EQ(model.RemoveIniDovra(TreeNodeInfo{}), nullptr) << "missing node";
  EXPECT_TRUE(model.LoadFailed());
}

TEST(PatientTreeOnDemand, EveryPatientOnceInOrder) {
  ScriptedSource source;
  source.AddPatients(10);
  PatientTreeModel model(source);
  std::vector<std::string> speech;
  model.onSpeak = [&](const std::string& s) { speech.push_back(s); };
  model.expandLevel = 1;
  model.labelPrefix = 2;
  ASSERT_EQ(model.DoLoad(true), 0);
  ASSERT_EQ(model.MakeTree(3), 0);
  EXPECT_EQ(model.Root().children.size(), 4u) << "one window: rows 0 to 3";
  // Each pass asks for more below the last row until the end of the list is spoken. The limit of
  // 20 makes a model that never announces the end fail instead of looping forever.
  for (int press = 0; press < 20 && speech.empty(); ++press) {
    PatientTreeNode* last = model.Root().children.back().get();
    ASSERT_GE(model.AddPersonNodes(last, 3), 0);
  }
  ASSERT_EQ(model.Root().children.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(model.Root().children[i]->info.personId, i + 1);
    EXPECT_EQ(model.Root().children[i]->label, std::to_string(i + 1) + " カナ" + std::to_string(i + 1));
  }
  ASSERT_EQ(speech.size(), 1u);
  EXPECT_EQ(speech[0], "下端　10 カナ10");
  int fetches = 0;
  for (auto& f : source.log) fetches += f[0] == 'P';
  EXPECT_EQ(fetches, 10) << "each patient fetched once";
}

// With a window of 3 the first build takes patients 1 to 4, so patient 5 is the first one fetched
// on demand.
TEST(PatientTreeOnDemand, FailedFetchIsTriedAgain) {
  ScriptedSource source;
  source.AddPatients(6);
  source.failPerson[5] = 107;
  PatientTreeModel model(source);
  model.expandLevel = 1;
  model.DoLoad(true);
  model.MakeTree(3);
  EXPECT_EQ(model.AddPersonNodes(model.Root().children.back().get(), 3), -1);
  source.failPerson.clear();
  // The retry must resume at the patient that failed: the result is 1 and the last row is patient
  // 5, not 6.
  EXPECT_EQ(model.AddPersonNodes(model.Root().children.back().get(), 3), 1);
  EXPECT_EQ(model.Root().children.back()->info.personId, 5);
}

// A search result: patient 2 with the return visit 212 of its chart 21, and
// patient 1 with its chart 11 alone; the elements carry IDs only, as found.
struct ConditionSearch : TwoPatients {
  void SetUp() override {
    // The base loads and builds an ordinary tree first; mode 1 is set only at the end, so that
    // later DoLoad calls use the condition search.
    TwoPatients::SetUp();
    CPersonTreeElem second{CPerson(2)};
    CDovraTree chart21(21);
    chart21.visits.emplace_back(212);
    second.AddChart(chart21);
    CPersonTreeElem first{CPerson(1)};
    first.AddChart(CDovraTree(11));
    // Patient 2 comes before patient 1 on purpose, so a tree sorted by ID would be noticed.
    result = {second, first};
    model.mode = 1;
  }
  std::vector<CPersonTreeElem> result;
};

// Quiet suppresses both the spoken count and the message about an empty result. An empty result
// still returns 0; only a failing code gives -1, and then no IDs are kept although the source has
// delivered two elements.
TEST_F(ConditionSearch, LoadsSaysAndBuildsOnlyTheChartsThatMatched) {
  struct Case {
    const char* name;
    bool quiet;
    bool none;
    int code;
    int result;
    std::vector<std::string> speech, messages;
  } cases[] = {
      {"found", false, false, 0, 0, {"個人情報該当件数は2件です。"}, {}},
      {"found, quiet", true, false, 0, 0, {}, {}},
      {"none", false, true, 0, 0, {}, {"対象データがありませんでした。"}},
      {"none, quiet", true, true, 0, 0, {}, {}},
      {"failed", false, false, 108, -1, {}, {"108"}},
  };
  for (const Case& c : cases) {
    source.found = c.none ? std::vector<CPersonTreeElem>() : result;
    source.searchCode = c.code;
    speech.clear();
    messages.clear();
    EXPECT_EQ(model.DoLoad(c.quiet), c.result) << c.name;
    EXPECT_EQ(speech, c.speech) << c.name;
    EXPECT_EQ(messages, c.messages) << c.name;
    EXPECT_EQ(source.lastOrder, "フリガナ ASC") << c.name;
    EXPECT_EQ(model.PersonIds().size(), c.result == 0 && !c.none ? 2u : 0u) << c.name;
  }
  // The last case ended in a failure, so the result is loaded again before the tree is built.
  source.found = result;
  source.searchCode = 0;
  ASSERT_EQ(model.DoLoad(true), 0);
  source.log.clear();
  ASSERT_EQ(model.MakeTree(40), 0);
  // Records are fetched one by one, depth first, with no IL or RL entry: a list request would
  // bring in visits that did not match.
  EXPECT_EQ(source.log, (std::vector<std::string>{"P2", "I21", "R212", "P1", "I11"})) << "each record fetched again";
  ASSERT_EQ(model.Root().children.size(), 2u);
  PatientTreeNode* second = model.FirstTop();
  EXPECT_EQ(second->info.personId, 2) << "the server's order";
  ASSERT_EQ(second->children.size(), 1u);
  // Visit 212 is the second in its full chart but is numbered 1 here, since the number counts the
  // nodes shown.
  EXPECT_EQ(Labels(second->children[0].get()), (std::vector<std::string>{"1 2026年 2月 5日(木)"}))
      << "only the visit that matched";
  EXPECT_TRUE(model.FindIniDovraNode(1, 11)->children.empty());
  EXPECT_EQ(model.PersonElems()[0].person.ItemText("フリガナ"), "カナ2") << "the element holds the whole record";
  // Selecting and filling fetch no chart lists: the result stays as found.
  source.log.clear();
  PatientTreeNode* chart = model.FindIniDovraNode(1, 11);
  ASSERT_TRUE(model.SelChanging(nullptr, chart));
  EXPECT_EQ(model.SelectNode(*chart, 40), 0);
  // Expanding to level 3 adds no request, so chart 11 stays without visits; the two fetches below
  // come from the selection.
  model.ExpandTree(3, 40);
  EXPECT_EQ(source.log, (std::vector<std::string>{"I11", "P1"}));
}

TEST(PatientTreeExpand, LevelTwoFetchesOnlyTheWindow) {
  ScriptedSource source;
  source.AddPatients(8);
  for (int id = 1; id <= 8; ++id) source.iniCharts[id] = {{id * 10, "2026/01/01", "x"}};
  PatientTreeModel model(source);
  model.expandLevel = 1;
  model.DoLoad(true);
  model.MakeTree(20);
  // The eight entries are the patient records, one for each row.
  EXPECT_TRUE(source.log.size() == 8u) << "level 1 fetches no charts";
  source.log.clear();
  model.ExpandTree(2, 5);
  // Rows: P1 I10 P2 I20 P3 I30 -> the third patient fills five rows.
  EXPECT_EQ(source.log, (std::vector<std::string>{"IL1", "IL2", "IL3"}));
}

}  // namespace
