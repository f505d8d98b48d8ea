// The print formats the server ships, against the print templates the new
// database holds: every editable item has a box of its own, its longest text
// fits that box, and the layout stays inside a printer's printable area.
#include "FormatPrint.h"
#include "PrintingTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

using printingtest::EngineFixture;

struct EditItem {
  int kind = 0;
  std::string name;
  int length = 0;  // bytes per line
  int lines = 0;
};

// The edit-item definitions the new database is made with.
std::vector<EditItem> EditItems() {
  std::vector<EditItem> items;
  std::istringstream sql(testsupport::readFile(testsupport::sourceDir() + "/data/templates/DEFAULT_DOVRADB.sql"));
  static const std::regex row(
      R"re(INSERT INTO "編集項目定義" \(.*\) VALUES \((\d+), \d+, '([^']*)', -?\d+, -?\d+, (\d+), (\d+)\);)re");
  for (std::string line; std::getline(sql, line);) {
    std::smatch m;
    if (std::regex_match(line, m, row))
      items.push_back({std::stoi(m[1]), m[2], std::stoi(m[3]), std::stoi(m[4])});
  }
  return items;
}

// The longest text the template editor takes: every line full of full-width characters.
std::string LongestText(const EditItem& item) {
  std::string line;
  for (int i = 0; i < item.length / 2; ++i) line += "国";
  std::string text = line;
  for (int k = 1; k < item.lines; ++k) text += "\r\n" + line;
  return text;
}

bool IsPostcard(int kind) { return kind >= 5 && kind <= 7; }

class ShippedFormatsTest : public EngineFixture {};

TEST_F(ShippedFormatsTest, EveryEditItemHasABoxItsLongestTextFits) {
  const std::vector<EditItem> editItems = EditItems();
  ASSERT_GT(editItems.size(), 30u) << "no edit items read from the database template";
  for (int kind = 5; kind <= 11; ++kind) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    PrintFormatSet set;
    ASSERT_TRUE(printingtest::LoadShippedFormat(kind, set));
    int checked = 0;
    for (const EditItem& item : editItems) {
      if (item.kind != kind) continue;
      SCOPED_TRACE(item.name);
      ASSERT_NE(set.format.Find(item.name), nullptr) << "no box for the edit item";
      set.values[item.name] = DataItem(item.name, kKindLongText);
      set.values[item.name].SetValueFromText(kKindLongText, LongestText(item));
      ++checked;
    }
    EXPECT_GT(checked, 0);
    CRecordingPrintDevice dc(IsPostcard(kind) ? printingtest::Paper(100, 148, 600, 5)
                                              : printingtest::Paper(210, 297, 600, 5));
    CFormatPrint engine(IsPostcard(kind) ? CFormatPrint::kLayoutSheet : CFormatPrint::kLayoutCards);
    engine.SetFormat(nullptr, set, 0, 0, nullptr);
    EXPECT_EQ(engine.CheckTextLengths("", dc), CFormatPrint::kResultOk);
    for (const PrintItem& record : engine.items) {
      const auto it = std::find_if(editItems.begin(), editItems.end(),
                                   [&](const EditItem& e) { return e.kind == kind && e.name == record.name; });
      if (it != editItems.end()) {
        EXPECT_GE(record.lineLimit, it->lines) << record.name << ": too few lines";
      }
    }
    EXPECT_EQ(engine.ComputeOverflow(dc).result, CFormatPrint::kResultOk) << "outside a 5 mm printable margin";
  }
}

TEST(ShippedReceiptFormatsTest, HeaderItemsAndColumnsCarryTheirIds) {
  struct Case {
    int kind;
    std::vector<std::pair<int, std::string>> ids;  // the ids the receipt engine looks for, by name
  };
  const Case cases[] = {
      {12, {{1, "発行日"}, {2, "タイトル"}, {3, "宛名"}, {4, "金額"}, {5, "但し書き"}, {6, "領収"},
            {7, "診療所名"}, {8, "施術者名"}, {9, "あん摩・マッサージ・指圧師_免許番号"}, {10, "はり師免許番号"},
            {11, "灸師免許番号"}, {12, "郵便番号"}, {13, "住所１"}, {14, "住所２"}, {15, "電話"}, {16, "ＦＡＸ"},
            {17, "明細タイトル"}}},
      // The visit-kind column is known by its header "種類", the dialog's own column.
      {13, {{1, "診療日"}, {2, "治療代"}, {3, "往診料"}, {4, "雑費"}, {5, "主訴"}, {6, "種類"}, {7, "追加項目"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    PrintFormatSet set;
    ASSERT_TRUE(printingtest::LoadShippedFormat(c.kind, set));
    ASSERT_EQ(set.format.nameList.size(), c.ids.size());
    for (const auto& [id, name] : c.ids) {
      const DataItemMap* item = set.format.Find(name);
      ASSERT_NE(item, nullptr) << name;
      EXPECT_EQ(item->Find("ID")->GetInt(), id) << name;
    }
  }
}

}  // namespace
