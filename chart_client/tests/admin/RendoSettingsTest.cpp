// The cash-book link settings: the lists built from the chart templates, the
// entry a stored name selects, and what OK stores (or refuses to store)
// against a stand-in server.
#include <gtest/gtest.h>

#include "ClientTestSupport.h"
#include "RendoSettingsDialog.h"
#include "RendoSettingsModel.h"

namespace {

// The order is set separately from the sequence in which items are written down, because the fee
// list is expected to be sorted by this field.
DataItem Item(const char* name, int kind, int order) {
  DataItem item(name, kind);
  item.order = order;
  return item;
}

// Each item goes in twice: into the map under its name, and into nameList, which keeps the
// sequence given by the caller. The two orders differ in template 1, where 回数 is written last but
// carries order 1.
CTemplate Templ(int id, int kind, const char* name, const std::vector<DataItem>& items) {
  CTemplate t;
  t.id = id;
  t.kind = kind;
  t.name = name;
  for (const DataItem& item : items) {
    t.items[item.name] = item;
    t.items.nameList.push_back(item.name);
  }
  return t;
}

struct FakeSource : IRendoSource {
  int GetParam(RendoKey& key) override {
    // A failed fetch returns 0 and leaves key as it came in, so a test can tell whether the model
    // kept the settings it already held.
    if (!paramOk) return 0;
    key = stored;
    return 1;
  }
  int SetParam(const RendoKey& key) override {
    // The key is recorded before the answer is chosen, so a refused call still counts as sent.
    sent.push_back(key);
    return setOk ? 1 : 0;
  }
  std::string RendoErrorText() override { return "サーバーに接続されていません。"; }
  int GetTemplates(int kind, std::vector<CTemplate>& list) override {
    // The list is filled even when templatesResult reports an error, so a caller has to go by the
    // return value and not by an empty list.
    list.clear();
    for (const CTemplate& t : templates)
      if (t.kind == kind) list.push_back(CTemplate(t));
    return templatesResult;
  }
  int GetTemplate(int id, CTemplate& templ) override {
    // An unknown id leaves templ untouched and still returns 0.
    for (const CTemplate& t : templates)
      if (t.id == id) templ = t;
    return 0;
  }
  std::string TemplateErrorText() override { return "雛型の取得に失敗しました。"; }
  RendoKey stored;
  bool paramOk = true, setOk = true;
  int templatesResult = 0;
  // The items cover each way into or out of the lists. From template 1, 回数 and 初診料 are whole
  // numbers for the fee list, 所見 is a text for the first item list, and 施術日, a date, goes nowhere.
  // Template 2 repeats 初診料 to give a duplicate. Template 3 is of the other kind: its 経過 feeds the
  // second item list, while its number 料金 stays out of the fee list.
  std::vector<CTemplate> templates = {
      Templ(1, CTemplate::kIniDovra, "I\\標準初診",
            {Item("親ID", kKindLong, 0), Item("初診料", kKindLong, 2), Item("所見", kKindLongText, 3),
             Item("施術日", kKindDate, 4), Item("回数", kKindShort, 1)}),
      Templ(2, CTemplate::kIniDovra, "I\\往診", {Item("初診料", kKindLong, 1)}),
      Templ(3, CTemplate::kDovra, "R\\標準再診", {Item("経過", kKindText, 1), Item("料金", kKindLong, 2)}),
  };
  std::vector<RendoKey> sent;
};

class RendoSettingsTest : public clienttest::ContextFixture {
 protected:
  // The second item name refers to a template the fake source does not have, which makes the
  // selection fall back to なし.
  RendoKey StoredKey() {
    RendoKey key;
    key.IsLinked = 1;
    key.bFlag = {1, 1, 0, 0};
    key.sSyosinryoItem = "初診料";
    key.sItemName1 = "標準初診 / 所見";
    key.sItemName2 = "消えた雛型 / 経過";
    key.sDBFilePath = "/home/books/出納帳.vqm";
    return key;
  }
};

TEST_F(RendoSettingsTest, ListsComeFromTheChartTemplates) {
  FakeSource source;
  RendoKey held;
  CRendoSettingsModel model(source, held);
  std::vector<std::string> failures;
  ASSERT_TRUE(model.Load([&](const std::string& text) { failures.push_back(text); }));
  EXPECT_EQ(model.SyosinryoItems(), (std::vector<std::string>{"なし", "回数", "初診料", "初診料"}))
      << "whole numbers in item order, without the parent ID, once per template";
  // Entries read "template / item" without the part of the template name up to the backslash:
  // "I\標準初診" with 所見 becomes "標準初診 / 所見". Template 2 has no text item and so adds nothing.
  EXPECT_EQ(model.Item1Entries(), (std::vector<std::string>{"なし", "雛型", "主訴・病名", "標準初診 / 所見"}));
  EXPECT_EQ(model.Item2Entries(), (std::vector<std::string>{"なし", "雛型", "標準再診 / 経過"}));
  struct Case {
    std::vector<std::string> entries;
    std::string stored;
    int index;
  };
  // 初診料 stands at 2 and 3, and the first match wins. A name that is not listed and an empty name
  // both give 0, the なし entry. The last row shows that case is ignored and a beginning is enough:
  // "ab" selects "Abc".
  const Case cases[] = {
      {model.SyosinryoItems(), "初診料", 2},
      {model.Item1Entries(), "標準初診 / 所見", 3},
      {model.Item2Entries(), "消えた雛型 / 経過", 0},
      {model.Item2Entries(), "", 0},
      {{"なし", "Abc"}, "ab", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CRendoSettingsModel::SelectIndex(c.entries, c.stored), c.index) << c.stored;
}

TEST_F(RendoSettingsTest, WhatOkStores) {
  RendoKey defaults;
  struct Case {
    const char* name;
    bool paramOk;
    int templatesResult;
    RendoForm form;
    bool setOk;
    CRendoSettingsModel::Ok result;
    std::vector<std::string> messages;  // load and OK messages
    bool sends;
  };
  RendoForm linked;
  linked.linked = true;
  // These flags differ from the stored {1, 1, 0, 0}, so the {1, 0, 1, 0} expected below can come
  // from the form alone. The three list choices are positions, turned into names through the lists
  // that Load built.
  linked.fees = {true, false, true, false};
  linked.syosinryo = 2;
  linked.item1 = 3;
  linked.item2 = 0;
  linked.path = "/home/books/出納帳.vqm";
  RendoForm noFee = linked;
  noFee.fees = {};
  RendoForm noPath = linked;
  noPath.path.clear();
  // The other fields stay filled in, which shows that switching the link off discards them and
  // sends plain defaults.
  RendoForm off = linked;
  off.linked = false;
  const std::string down = "サーバーに接続されていません。";
  // The two kStay rows fail the form's own checks and reach no server. The two kNotSent rows fail
  // in Load; their single message comes from there, and OK then declines to send without a second
  // one.
  const Case cases[] = {
      {"linked", true, 0, linked, true, CRendoSettingsModel::Ok::kSent, {}, true},
      {"no fee", true, 0, noFee, true, CRendoSettingsModel::Ok::kStay, {CRendoSettingsModel::kNoFee}, false},
      {"no path", true, 0, noPath, true, CRendoSettingsModel::Ok::kStay, {CRendoSettingsModel::kNoPath}, false},
      {"link off stores the defaults", true, 0, off, true, CRendoSettingsModel::Ok::kSent, {}, true},
      {"refused by the server", true, 0, linked, false, CRendoSettingsModel::Ok::kFailed, {down}, true},
      {"settings never fetched", false, 0, RendoForm(), true, CRendoSettingsModel::Ok::kNotSent, {down}, false},
      {"templates never fetched", true, 4, RendoForm(), true, CRendoSettingsModel::Ok::kNotSent,
       {"雛型の取得に失敗しました。"}, false},
  };
  for (const Case& c : cases) {
    FakeSource source;
    source.stored = StoredKey();
    source.paramOk = c.paramOk;
    source.templatesResult = c.templatesResult;
    source.setOk = c.setOk;
    // Starting from the stored settings gives the rows that send nothing a value to compare with,
    // also where the fetch fails.
    RendoKey held = StoredKey();
    CRendoSettingsModel model(source, held);
    std::vector<std::string> messages;
    const auto message = [&](const std::string& text) { messages.push_back(text); };
    model.Load(message);
    EXPECT_EQ(model.OnOK(c.form, message), c.result) << c.name;
    EXPECT_EQ(messages, c.messages) << c.name;
    // This must be an assertion that ends the test, since front() below needs an element.
    ASSERT_EQ(source.sent.size(), c.sends ? 1u : 0u) << c.name;
    if (!c.sends) {
      EXPECT_EQ(held, StoredKey()) << c.name << ": the held settings stay";
      continue;
    }
    const RendoKey& sent = source.sent.front();
    // This also holds for the row the server refuses: the held settings take the new values
    // whatever the answer is.
    EXPECT_EQ(sent, held) << c.name << ": the held settings are what was sent";
    EXPECT_EQ(sent.sValueName, defaults.sValueName) << c.name << ": the account names are never edited";
    if (!c.form.linked) {
      EXPECT_EQ(sent, defaults) << c.name;
      continue;
    }
    EXPECT_EQ(sent.IsLinked, 1) << c.name;
    EXPECT_EQ(sent.bFlag, (std::array<std::int32_t, 4>{1, 0, 1, 0})) << c.name;
    EXPECT_EQ(sent.sSyosinryoItem, "初診料") << c.name;
    EXPECT_EQ(sent.sItemName1, "標準初診 / 所見") << c.name;
    EXPECT_EQ(sent.sItemName2, "") << c.name << ": なし stores an empty name";
    EXPECT_EQ(sent.sDBFilePath, "/home/books/出納帳.vqm") << c.name;
  }
}

TEST_F(RendoSettingsTest, TheDialogShowsTheStoredSettingsAndCancelSendsNothing) {
  FakeSource source;
  source.stored = StoredKey();
  RendoKey held;
  // The dialog works on held itself, not on a copy: it starts with defaults here and has the
  // fetched values once the dialog is shown.
  CRendoSettingsDialog dlg(source, held);
  dlg.show();
  EXPECT_TRUE(dlg.m_checkLinked.isChecked());
  // The stored flags are {1, 1, 0, 0}, so box 1 is ticked and box 2 is not.
  EXPECT_TRUE(dlg.m_checkFees[1].isChecked());
  EXPECT_FALSE(dlg.m_checkFees[2].isChecked());
  EXPECT_EQ(dlg.m_comboItem1.currentText().toStdString(), "標準初診 / 所見");
  EXPECT_EQ(dlg.m_comboItem2.currentText().toStdString(), "なし") << "a name no template has any more";
  EXPECT_EQ(dlg.m_editPath.Text(), "/home/books/出納帳.vqm");
  EXPECT_EQ(held, StoredKey()) << "the held settings are the fetched ones";
  // Switching the link off takes effect in the held settings at once.
  dlg.m_checkLinked.click();
  EXPECT_EQ(held.IsLinked, 0);
  EXPECT_FALSE(dlg.m_comboSyosinryo.isEnabled());
  dlg.OnCancel();
  EXPECT_TRUE(source.sent.empty());
}

TEST_F(RendoSettingsTest, EveryTextShowsAndEveryFieldIsFramedAtEveryZoom) {
  FakeSource source;
  source.stored = StoredKey();
  RendoKey held;
  CRendoSettingsDialog dlg(source, held);
  // Stored settings are loaded first so that the fields are checked with text in them.
  const std::vector<std::string> faults = clienttest::LookAtEveryZoom(m_context, dlg, "cash-book-link");
  EXPECT_TRUE(faults.empty()) << looktest::Listed(faults);
}

}  // namespace
