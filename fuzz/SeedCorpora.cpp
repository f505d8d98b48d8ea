// Writes the seed corpora of the fuzz targets (corpus/<target>/<seed>) from
// the suite's own classes: record images as the records write them, request
// sessions as the client sends them, a CSV export as the table layer writes
// it, postal index files as the postal library writes them, and the shipped
// settings and print-format files. Run it again when an image layout changes:
//   build-fuzz/fuzz/fuzz_make_seeds fuzz/corpus
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AppointData.h"
#include "ByteImage.h"
#include "ChartDbKey.h"
#include "Cp932.h"
#include "DBConnection.h"
#include "DataItemMapMap.h"
#include "DovraData.h"
#include "DovraIDTree.h"
#include "DovraTree.h"
#include "FixedCharge.h"
#include "FuzzSupport.h"
#include "HolidayInfo.h"
#include "IniDovraData.h"
#include "ItemUpdateInfo.h"
#include "KyusinData.h"
#include "Person.h"
#include "PersonIDTree.h"
#include "PersonTreeElem.h"
#include "PrintFmtFile.h"
#include "RendoKey.h"
#include "RequestBase.h"
#include "SearchConditions.h"
#include "SummaryInfo.h"
#include "SummaryResult.h"
#include "TableBase.h"
#include "Template.h"
#include "VerbTable.h"
#include "Yubin.h"

namespace fs = std::filesystem;

namespace {

// The key the chart database template's SQL stores the file with.
constexpr const char* kTemplateKey = "tivgeb3";

// Root of the corpus tree. It must be set before the first call of Seed, which would otherwise
// build paths such as /yubin at the root of the file system.
std::string g_out;

// The seed's name goes into the path as it stands, so it has to be a plain file name and differ
// from the other seeds of the same target. The yubin seed small-list is also read back by the
// server dispatch target under just that path.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  const std::string dir = g_out + "/" + target;
  fs::create_directories(dir);
  fuzz::WriteFileOrDie(dir + "/" + name, bytes);
}

// Puts the separator between parts only, so an empty part still keeps its place: {a, "", c} has
// two separators. Nothing is escaped, so a part that contains the separator would be split in two
// by the reader.
std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += fuzz::kPartSeparator;
    out += parts[i];
  }
  return out;
}

// ---- records ----

void Put(DataItemMap& record, const DataItem& item) {
  // The item and its name must go in together, since the record keeps the items by name and their
  // order in a separate list. Putting one name twice would replace the item but leave the name in
  // the list twice.
  record.items[item.name] = item;
  record.nameList.push_back(item.name);
}
DataItem Text(const std::string& name, const std::string& text, int kind = kKindText) {
  DataItem item(name, kind);
  item.SetValueFromText(kind, text);
  return item;
}
DataItem Number(const std::string& name, int value, int kind = kKindLong) {
  DataItem item(name, kind);
  item.SetValue(kind, value);
  return item;
}
DataItem Date(const std::string& name, int y, int m, int d) {
  DataItem item(name, kKindDate);
  item.SetDate(OleDateTime(y, m, d, 0, 0, 0));
  return item;
}

// A patient with plain items of several kinds plus a template. The template's items are gathered
// in a map of their own and attached by SetTemplate, apart from the items that Put adds to the
// person itself.
CPerson Patient(int id, const std::string& name, const std::string& kana) {
  CPerson p;
  Put(p, Number("ID", id));
  Put(p, Text("名前", name));
  Put(p, Text("フリガナ", kana));
  Put(p, Date("生年月日", 1970, 6, 15));
  Put(p, Number("性別", 2, kKindShort));
  Put(p, Number("雛型ID", 1));
  DataItemMap items;
  Put(items, Text("既往歴", "高血圧", kKindLongText));
  Put(items, Text("服薬", "なし", kKindLongText));
  p.SetTemplate("P\\標準", items);
  return p;
}

CIniDovraData FirstVisit(int id, int patientId) {
  CIniDovraData c;
  Put(c, Number("ID", id));
  Put(c, Number("顧客ID", patientId));
  Put(c, Date("初診日", 2024, 5, 3));
  Put(c, Text("主訴・病名", "腰痛", kKindLongText));
  Put(c, Number("雛型ID", 0));
  // The three fees go straight into the fee map and not through Put, so nothing is added here to a
  // name list. A return visit keeps the same three fees among its ordinary items.
  c.feeItems.items["治療代"] = Number("治療代", 5000);
  c.feeItems.items["往診料"] = Number("往診料", 0);
  c.feeItems.items["雑費"] = Number("雑費", 300);
  return c;
}

// The day is a day of May 2024, after the first visit on the 3rd. iniId must be the ID of the
// first-visit chart that the visit belongs to.
CDovraData Visit(int id, int patientId, int iniId, int day) {
  CDovraData v;
  Put(v, Number("ID", id));
  Put(v, Number("顧客ID", patientId));
  Put(v, Number("初診ID", iniId));
  Put(v, Number("種類", 0, kKindShort));
  Put(v, Date("診療日", 2024, 5, day));
  Put(v, Number("治療代", 4000));
  Put(v, Number("往診料", 0));
  Put(v, Number("雑費", 0));
  Put(v, Number("雛型ID", 0));
  return v;
}

// The id 4 is the one that the template session asks for in TEMPL.GET and TEMPL.DEL, so the two
// have to change together. The items are one long text, one number with a unit and one flag.
CTemplate Template() {
  CTemplate t;
  t.id = 4;
  t.kind = CTemplate::kPerson;
  t.name = "P\\問診";
  Put(t.items, DataItem("既往歴", kKindLongText, "", 1));
  Put(t.items, DataItem("体重", kKindDouble, "kg", 2));
  Put(t.items, DataItem("喫煙", kKindBool, "", 3));
  return t;
}

// Mixes text, date and number comparisons, and one condition names a template's table in brackets.
// It serves the image seed only; the search session sends PlainConditions instead.
CSearchConditions Conditions() {
  CSearchConditions c;
  c.m_personConditions.Add(1, "", "名前", "山田", CCondition::kText, CCondition::kLike);
  c.m_personConditions.Add(1, "", "生年月日", "1970/01/01", CCondition::kDate, CCondition::kGreaterEqual);
  c.m_iniDovraConditions.Add(1, "[I\\標準]", "既往歴", "なし", CCondition::kText, CCondition::kEqual);
  c.m_dovraConditions.Add(0, "", "治療代", "3000", CCondition::kNumber, CCondition::kGreater);
  return c;
}

// Conditions on the tables' own columns, which a search on the fresh
// database takes.
CSearchConditions PlainConditions() {
  CSearchConditions c;
  c.m_personConditions.Add(1, "", "名前", "山田", CCondition::kText, CCondition::kLike);
  c.m_dovraConditions.Add(1, "", "治療代", "3000", CCondition::kNumber, CCondition::kGreater);
  return c;
}

// Used both as an image seed and as the first half of the SRCH.SUMMARY request, so a change here
// alters both seeds.
CSummaryInfo SummaryQuery() {
  CSummaryInfo s;
  s.nVert = 1;
  s.nHorz = 0;
  s.sName = "来院数";
  s.infoKind = 2;
  s.keyType = 3;
  s.selYear = 2024;
  return s;
}

// The record is taken by value so that const records and temporaries alike give Serialize an
// object it may modify. If copying a record type leaves parts behind, the image holds only what
// the copy kept.
template <class T>
std::string Image(T record) {
  return Serialize(record);
}

// Each folder is image_ followed by a name from the reader table of the record image target, so a
// record renamed there needs its folder renamed here. visits must not be empty, as its first
// element is used.
void RecordSeeds(const CPerson& patient, const CIniDovraData& chart, const std::vector<CDovraData>& visits) {
  Seed("image_person", "patient", Image(patient));
  Seed("image_person", "empty", Image(CPerson()));
  Seed("image_ini_dovra", "first-visit", Image(chart));
  Seed("image_dovra", "visit", Image(visits[0]));
  Seed("image_template", "template", Image(Template()));

  // Each entry holds the flags, the old item and the new item. The three entries cover a change
  // with both sides filled, a deletion whose new item is blank, and an addition whose old item is
  // blank.
  ItemUpdateInfoMap changes;
  // Two flags are combined because both properties differ: the name goes from 体重 to 体重(kg) and the
  // unit from kg to nothing.
  changes[2] = CItemUpdateInfo(CItemUpdateInfo::kNameChanged | CItemUpdateInfo::kUnitChanged,
                               DataItem("体重", kKindDouble, "kg", 2), DataItem("体重(kg)", kKindDouble, "", 2));
  changes[-1] = CItemUpdateInfo(CItemUpdateInfo::kDeleted, DataItem("喫煙", kKindBool, "", 3), DataItem());
  changes[5] = CItemUpdateInfo(CItemUpdateInfo::kAdded, DataItem(), DataItem("血圧", kKindText, "mmHg", 5));
  Seed("image_item_update", "changes", SerializeUpdInfoMap(changes));

  const CDovraTree tree(chart, visits);
  Seed("image_dovra_tree", "tree", Image(tree));
  // One chart with the visits 1 and 2 and one chart with no visits, so the image has both a filled
  // and an empty child list.
  CPersonIDTree ids(1);
  CDovraIDTree chartIds(1);
  chartIds.childIds = {1, 2};
  ids.charts = {chartIds, CDovraIDTree(3)};
  Seed("image_person_id_tree", "ids", Image(ids));
  Seed("image_person_tree_elem", "element", Image(CPersonTreeElem(patient, {tree})));
  Seed("image_summary_info", "query", Image(SummaryQuery()));

  CSummaryResult result;
  // The figures agree with each other: the two filled cells, 4 and 7, add up to the hit count of
  // 11, and the person count of 1 matches the single entry in persons. Both cells lie within the 2
  // by 3 table, the second being its last one.
  result.Allocate(2, 3);
  result.Cell(0, 1) = 4;
  result.Cell(1, 2) = 7;
  result.persons[1] = patient;
  result.iniDovras[1] = chart;
  result.nYMin = 2020;
  result.nYMax = 2024;
  result.nHitCount = 11;
  result.nPersonCount = 1;
  Seed("image_summary_result", "result", Image(result));

  CFixedCharge charge;
  // List and Serialize must be given the same kind, or the filled list would not be the one
  // written. The kind itself is not part of the image, which is why the image target can read
  // these bytes as kinds 1, 2 and 3 in turn.
  charge.List(1) = {3000, 4500, 6000};
  Seed("image_fixed_charge", "list", charge.Serialize(1));

  RendoKey key;
  key.IsLinked = 1;
  key.bFlag = {1, 1, 0, 1};
  key.sSyosinryoItem = "初診料";
  key.sDBFilePath = "/srv/cashbook/RENDO.db";
  Seed("image_rendo_key", "link", Image(key));
  Seed("image_search_conditions", "conditions", Image(Conditions()));

  CPrintFmtFile formats(fuzz::SourceFolder() + "/data/shipped/PRINTFMT");
  DataItemMapMap items;
  formats.LoadPrintFormatList(12, items);
  Seed("image_item_maps", "receipt", Image(items));
  CAppointData appoint;
  appoint.nID = 12;
  appoint.date = OleDateTime(2026, 3, 4, 9, 30, 0);
  appoint.sName = "山田太郎";
  appoint.sYomi = "ヤマダタロウ";
  appoint.nPersonID = 1;
  appoint.sCategory = "再診";
  appoint.sTelephone = "03-1234-5678";
  appoint.sBikou = "腰痛";
  Seed("image_appoint", "appointment", Image(appoint));
  CKyusinData rule;
  rule.nID = 3;
  rule.nPattern = 1;
  rule.nKind = 1;
  rule.nValue1 = 2;
  rule.nValue2 = 4;
  Seed("image_kyusin", "weekday", Image(rule));
  CHolidayInfo holiday;
  // The part before the equals sign is the rule and the part after it the holiday's name. 成人の日
  // falls on the second Monday of January.
  holiday.Parse("1/2w2=成人の日");
  Seed("image_holiday", "monday-rule", Image(holiday));
}

// ---- answers ----

void AnswerSeeds(const CPerson& patient, const CIniDovraData& chart, const std::vector<CDovraData>& visits) {
  // The kind is put in front as a raw byte, not as a digit: kind 3 is the byte 0x03. The seeds
  // below use the kinds 0 to 9 once each.
  const auto answer = [](int kind, const std::string& body) { return std::string(1, static_cast<char>(kind)) + body; };
  std::vector<DataItem> columns = {DataItem("ID", kKindLong), DataItem("名前", kKindText), Date("生年月日", 1, 1, 1)};
  Seed("answers", "columns", answer(0, BodyList(columns)));
  std::vector<CPerson> patients = {patient, Patient(2, "佐藤花子", "サトウハナコ")};
  Seed("answers", "patients", answer(1, BodyList(patients)));
  std::vector<CIniDovraData> charts = {chart};
  Seed("answers", "first-visit-charts", answer(2, BodyList(charts)));
  // visits is const here, so BodyList gets a modifiable copy, like the other lists in this
  // function.
  std::vector<CDovraData> visitList = visits;
  Seed("answers", "return-visit-charts", answer(3, BodyList(visitList)));
  std::vector<CTemplate> templates = {Template()};
  Seed("answers", "templates", answer(4, BodyList(templates)));
  std::vector<DataItemMap> rows(1);
  Put(rows[0], Number("ID", 1));
  Put(rows[0], Text("名称", "標準"));
  Seed("answers", "print-templates", answer(5, BodyList(rows)));
  std::vector<CPersonTreeElem> found = {CPersonTreeElem(patient, {CDovraTree(chart, visits)})};
  Seed("answers", "search-list", answer(6, BodyList(found)));
  std::vector<CPersonIDTree> foundIds = {CPersonIDTree(1)};
  foundIds[0].charts = {CDovraIDTree(1)};
  Seed("answers", "search-id-list", answer(7, BodyList(foundIds)));
  // The first number is the count, so 3 has to match the three IDs 1, 5 and 9 that follow it.
  Seed("answers", "id-list", answer(8, BodyNumber(3) + BodyNumber(1) + BodyNumber(5) + BodyNumber(9)));
  const std::string image = Image(visits[0]);
  // A single segment: its length, its bytes, then -1 where the next segment's length would stand,
  // which marks the end.
  Seed("answers", "segments", answer(9, IntToBytes(static_cast<int>(image.size())) + image + IntToBytes(-1)));
}

// ---- requests ----

std::string Frame(const std::string& text, const std::string& block = std::string()) {
  // The first field is the length of the whole frame including both four-byte length fields, the
  // second the length of the text alone; the block's length is what remains. PERSON.DEL 1 has 12
  // bytes of text and no block, so the fields are 20 and 12. Lengths are in bytes: 名前 counts as 6
  // in UTF-8.
  return IntToBytes(static_cast<int>(8 + text.size() + block.size())) + IntToBytes(static_cast<int>(text.size())) +
         text + block;
}

// The dispatch target rolls back after each input, so a session cannot build on another one and
// has to add the rows it works with. Within a session the order of the frames matters, because
// each one meets the database as the frames before it left it.
void RequestSeeds(const CPerson& patient, const CIniDovraData& chart, const std::vector<CDovraData>& visits) {
  // Byte 0: 0x01 a client on the server's computer, the whole input at once;
  // 0x00 another computer, one byte at a time.
  const std::string local(1, '\xFF');
  // The target takes bit 0 as the local flag and the other seven bits plus one as the step. 0xFF
  // therefore means a local client sending 127 + 1 = 128 bytes at a time, and 0x00 another
  // computer sending single bytes. The count in the constructor matters, since a literal "\x00"
  // would make an empty string.
  const std::string remote(1, '\x00');
  Seed("server_dispatch", "patients",
       local + Frame("PERSON.ADD", LengthAndImage(patient)) + Frame("PERSON.GETBYID 1") +
           Frame("PERSON.UPD", LengthAndImage(patient)) + Frame("PERSON.GETALL ID") +
           Frame("PERSON.GETLIST 名前 山田 ID") + Frame("PERSON.GETIDLIST フリガナ") +
           Frame("PERSON.GETIDLIST2 名前 山田 ID") + Frame("PERSON.SELECT 名前 山") + Frame("PERSON.GETPLIST 山") +
           Frame("PERSON.DEL 1"));
  // Parents come before children: the patient, then the first-visit chart, then the return visit.
  // The deletions run the other way, the visit before its chart, so that the requests in between
  // still have rows to work on.
  Seed("server_dispatch", "charts",
       local + Frame("PERSON.ADD", LengthAndImage(patient)) + Frame("INIDOV.ADD 山田太郎", LengthAndImage(chart)) +
           Frame("INIDOV.GETALL 1 ID") + Frame("INIDOV.GETLIST 1,2 ID") + Frame("INIDOV.GETBYID 1") +
           Frame("REDOV.ADD 山田太郎", LengthAndImage(visits[0])) +
           Frame("REDOV.UPD 1 山田太郎", LengthAndImage(visits[1])) + Frame("REDOV.GETALL 1 ID") +
           Frame("REDOV.GETLIST 1 ID") + Frame("REDOV.GETBYID 1") +
           Frame("DOVRA.GETBYDATE 1 2024/05/01 2024/05/31 ID") + Frame("REDOV.DEL 1 山田太郎") +
           Frame("INIDOV.UPD 1 山田太郎", LengthAndImage(chart)) + Frame("INIDOV.DEL 1 山田太郎"));
  ItemUpdateInfoMap changes;
  changes[2] = CItemUpdateInfo(CItemUpdateInfo::kNameChanged, DataItem("体重", kKindDouble, "kg", 2),
                               DataItem("体重２", kKindDouble, "kg", 2));
  const std::string changeBytes = SerializeUpdInfoMap(changes);
  CTemplate updated = Template();
  updated.id = 4;
  // TEMPL.ADD carries the bare image. TEMPL.UPD carries two, the template and then the item
  // changes, so each has its length in front to show where the first one ends.
  Seed("server_dispatch", "templates",
       local + Frame("TEMPL.ADD", ImageOf(Template())) + Frame("TEMPL.GETALL 1,2,3") + Frame("TEMPL.GET 4") +
           Frame("TEMPL.UPD", LengthAndImage(updated) + IntToBytes(static_cast<int>(changeBytes.size())) +
                                  changeBytes) +
           Frame("TEMPL.DEL 4"));
  const std::string info = LengthAndImage(SummaryQuery());
  // The only session sent byte by byte, so the frame reader also meets length fields and
  // characters cut in the middle. The added patient matches the name condition 山田, and the number
  // 0600000 is a row of the postal list made by PostalSeeds.
  Seed("server_dispatch", "search",
       remote + Frame("PERSON.ADD", LengthAndImage(patient)) + Frame("SRCH.LIST ID", ImageOf(PlainConditions())) +
           Frame("SRCH.SUMMARY", info + LengthAndImage(PlainConditions())) + Frame("YUBIN.GETADDR 0600000") +
           Frame("YUBIN.GETNUMB 北海道札幌市"));
  CFixedCharge charge;
  charge.List(2) = {1500, 3000};
  // The 2 must equal the kind in the text of FIXCHRG.UPDADD 1 2, as the image does not say it.
  // Because Serialize needs that kind here, the request below writes the length in front by hand.
  const std::string chargeImage = charge.Serialize(2);
  DataItemMap clinic;
  Put(clinic, Text("診療所名", "オルロ治療院"));
  RendoKey key;
  key.IsLinked = 1;
  key.bFlag = {1, 1, 1, 1};
  // The dispatch target replaces any path that is not empty with the cash-book database in its own
  // work folder, so what counts here is only that a path is given.
  key.sDBFilePath = "RENDO.db";
  // Values are stored before they are read back: RENDO.SETPARAM before GETPARAM, CLINIC.UPD before
  // GET and GETVAL, FIXCHRG.UPDADD before GET.
  Seed("server_dispatch", "general",
       local + Frame("REQ.VERSION") + Frame("REQ.STATUS") + Frame("GEN.GETCOUNT 個人情報") +
           Frame("GEN.GETCOUNT 初診カルテ 顧客ID=1") + Frame("GEN.GETCOLUMNS 個人情報") + Frame("GEN.DBEXISTS Dovra") +
           Frame("RENDO.SETPARAM", ImageOf(key)) + Frame("RENDO.GETPARAM") + Frame("PRNFMT.GETFMT 5") +
           Frame("PRNFMT.GETSHT 12") + Frame("PRNFMT.GETITEM 12") + Frame("CLINIC.GETLIST") +
           Frame("CLINIC.UPD", ImageOf(clinic)) + Frame("CLINIC.GET") + Frame("CLINIC.GETVAL 診療所名") +
           Frame("FIXCHRG.ADD 1") + Frame("FIXCHRG.UPDADD 1 2", IntToBytes(static_cast<int>(chargeImage.size())) +
                                                               chargeImage) +
           Frame("FIXCHRG.GET 1 2") + Frame("FIXCHRG.DEL 1") + Frame("REQ.TERMINATE"));
  DataItemMap row;
  Put(row, Text("差出人氏名", "山田太郎", kKindLongText));
  // The requests after PRNTMPL.ADD name template 1, so its deletion has to come last.
  Seed("server_dispatch", "print-templates",
       local + Frame("PRNTMPL.GETLIST 5") + Frame("PRNTMPL.GETDEF 5") +
           Frame("PRNTMPL.ADD 5 新しい雛型", LengthAndImage(row)) + Frame("PRNTMPL.GET 1") +
           Frame("PRNTMPL.GETDATA 1") + Frame("PRNTMPL.DUP 1 写し") + Frame("PRNTMPL.REN 1 改名") +
           Frame("PRNTMPL.UPD 1", LengthAndImage(row)) + Frame("PRNTMPL.DEL 1"));
}

// ---- files ----

void CsvSeeds() {
  const std::string folder = fuzz::CleanFolder("csv");
  const std::string path = folder + "/chart.dov";
  // The remark in the patient row contains double quotes, a comma and a line break, the characters
  // that force a CSV field to be quoted. The second insert needs the table P\標準, which the schema
  // script has to create.
  const std::string sql = fuzz::ReadFileOrEmpty(fuzz::SourceFolder() + "/data/templates/DEFAULT_DOVRADB.sql") +
                          "INSERT INTO \"個人情報\" (\"ID\", \"名前\", \"生年月日\", \"性別\", \"備考\") VALUES "
                          "(1, '山田太郎', '1970-06-15 00:00:00', 1, '\"引用\", と改行\n入り');"
                          "INSERT INTO \"P\\標準\" (\"親ID\", \"既往歴\") VALUES (1, 'なし');";
  // The file must be made with the same key the connection below opens it with. Connect reports
  // success as 0.
  fuzz::MakeDatabase(path, sql, kChartDbDefaultKey);
  CDBConnection conn{kChartDbDefaultKey};
  if (conn.Connect(path) != 0) fuzz::Fail("cannot open " + path);
  CTableBase table(&conn);
  // The export goes into a subfolder, so that emptying it leaves the open database in the folder
  // above alone.
  const std::string out = fuzz::CleanFolder("csv/export");
  table.Export({"個人情報", "P\\標準"}, out);
  // The schema comes first, then the tables in the order they were exported. The backslash of P\標準
  // becomes an underscore in the file name. These names must match what Export writes, since a
  // file that cannot be read gives an empty part and not an error.
  Seed("csv_schema", "export", Join({fuzz::ReadFileOrEmpty(out + "/Schema.ini"),
                                     fuzz::ReadFileOrEmpty(out + "/個人情報.csv"),
                                     fuzz::ReadFileOrEmpty(out + "/P_標準.csv")}));
}

void FileSeeds() {
  const std::string shipped = fuzz::SourceFolder() + "/data/shipped";
  for (const char* name : {"DEFAULT_DovraServer4.ini", "TcpipSettings.ini", "Clinic.fld"})
    Seed("ini", name, fuzz::ReadFileOrEmpty(shipped + "/" + name));
  // The target computes the kind as 5 plus the first byte modulo 9, so the byte written is the
  // kind minus 5: kind 12 gives 7, and 5 + 7 is 12 again. The bounds must follow that range.
  for (int kind = 5; kind <= 13; ++kind) {
    const std::string table = GetPrintTemplateTableName(kind);
    Seed("print_format", std::to_string(kind),
         std::string(1, static_cast<char>(kind - 5)) + fuzz::ReadFileOrEmpty(shipped + "/PRINTFMT/" + table + ".ptm"));
  }
  Seed("link_block", "select", cp932::fromUtf8("PSEL,ID=00000007,日付=2024/05/03"));
  Seed("link_block", "full", std::string(500, 'q'));
}

// Rows of a small list in Japan Post's layout, in code page 932.
void PostalSeeds() {
  struct Row {
    const char* code;
    const char* number;
    const char* prefecture;
    const char* city;
    const char* town;
    int severalTowns;
  };
  // 0493111 appears twice with severalTowns set, as one number shared by two towns. Other rows
  // bring the entry for places not listed and a town with a range of blocks in full-width
  // brackets.
  const Row rows[] = {
      {"01101", "0600000", "北海道", "札幌市中央区", "以下に掲載がない場合", 0},
      {"01101", "0640941", "北海道", "札幌市中央区", "旭ケ丘", 0},
      {"01101", "0600042", "北海道", "札幌市中央区", "大通西（１～１９丁目）", 0},
      {"01102", "0010000", "北海道", "札幌市北区", "以下に掲載がない場合", 0},
      {"01236", "0493111", "北海道", "北斗市", "十三軒", 1},
      {"01236", "0493111", "北海道", "北斗市", "表町", 1},
      {"13101", "1000000", "東京都", "千代田区", "以下に掲載がない場合", 0},
      {"13101", "1000001", "東京都", "千代田区", "千代田", 0},
  };
  std::string list;
  for (const Row& r : rows) {
    const std::string number(r.number);
    // The old five-character code is made from the first three digits and two spaces, so 0600000
    // gives 060 followed by two blanks. The line is converted to code page 932 as a whole, which
    // makes the half-width kana one byte each.
    list += cp932::fromUtf8(std::string(r.code) + ",\"" + number.substr(0, 3) + "  \",\"" + number +
                            "\",\"ﾎｯｶｲﾄﾞｳ\",\"ｻｯﾎﾟﾛｼ\",\"ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ\",\"" + r.prefecture + "\",\"" +
                            r.city + "\",\"" + r.town + "\",0,0,0," + std::to_string(r.severalTowns) + ",0,0") +
            "\r\n";
  }
  const std::string folder = fuzz::CleanFolder("postal");
  // The list has to be in the folder before CreateIndexFiles runs, which reads it there and
  // returns 1 on success. The index files belong to exactly this list, so all three go into one
  // seed.
  fuzz::WriteFileOrDie(folder + "/KEN_ALL.csv", list);
  CYubin yubin;
  yubin.SetFolder(folder);
  if (yubin.CreateIndexFiles() != 1) fuzz::Fail("cannot make the postal index files");
  // The parts are read by position, and the dispatch target builds its own postal folder from the
  // first three. The last part holds the queries, one to a line: a full number, its first three
  // digits, and addresses.
  Seed("yubin", "small-list",
       Join({list, fuzz::ReadFileOrEmpty(folder + "/noIndex.dat"), fuzz::ReadFileOrEmpty(folder + "/addrIndex.dat"),
             "0600000\n060\n北海道札幌市中央区大通\n北海道北斗市\n東京都千代田区千代田\n"}));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  // The dispatch target reads its postal seed from fuzz/corpus in the source folder, so a run into
  // another folder does not renew the one it uses.
  g_out = argv[1];
  fuzz::WorkFolder();
  // The IDs tie these records together: chart 1 belongs to patient 1, and visits 1 and 2 to that
  // patient and chart. The three functions that take them rely on this, so change the numbers
  // together.
  const CPerson patient = Patient(1, "山田太郎", "ヤマダタロウ");
  const CIniDovraData chart = FirstVisit(1, 1);
  const std::vector<CDovraData> visits = {Visit(1, 1, 1, 10), Visit(2, 1, 1, 17)};
  RecordSeeds(patient, chart, visits);
  AnswerSeeds(patient, chart, visits);
  RequestSeeds(patient, chart, visits);
  CsvSeeds();
  FileSeeds();
  PostalSeeds();
  return 0;
}
