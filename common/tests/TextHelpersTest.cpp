#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "AppContext.h"
#include "LogFile.h"
#include "TestSupport.h"
#include "TextHelpers.h"

using Pieces = std::vector<std::string>;

namespace {
std::string show(const Pieces& v) {
  std::string s = "[";
  for (const auto& p : v) s += "<" + p + ">";
  return s + "]";
}
}  // namespace

TEST(Split, SplittersOnTable) {
  enum Kind { String, Array, Csv };
  struct Case {
    const char* name;
    Kind kind;
    const char* seps;
    const char* text;
    Pieces want;
  } cases[] = {
      {"string keeps final empty", String, ",", "a,,b,", {"a", "", "b", ""}},
      {"string of empty text", String, ",", "", {""}},
      {"string trims", String, ",", " a , b ", {"a", "b"}},
      {"string any separator", String, ",;", "a;b,c", {"a", "b", "c"}},
      {"string multibyte separator", String, "、", "山田、 太郎", {"山田", "太郎"}},
      {"string kanji never split by ascii", String, "\\", "表\\示", {"表", "示"}},
      {"array drops final empty", Array, ",", "a,,b,", {"a", "", "b"}},
      {"array of empty text", Array, ",", "", {}},
      {"array lone separator", Array, ",", ",", {""}},
      {"csv of empty text", Csv, ",", "", {}},
      {"csv quotes dropped blanks kept", Csv, ",", "\"x\",\"y  \",\"z\"", {"x", "y  ", "z"}},
      {"csv separator in quotes still splits", Csv, ",", "\"a,b\",c,", {"a", "b", "c"}},
  };
  for (const auto& c : cases) {
    Pieces out{"stale"};
    if (c.kind == String) SplitString(c.seps, c.text, out);
    if (c.kind == Array) SplitToArray(c.seps, c.text, out);
    if (c.kind == Csv) SplitCsvLine(c.seps, c.text, out);
    EXPECT_EQ(out, c.want) << c.name << " got " << show(out);
  }
}

TEST(Split, CsvQuotedOnTable) {
  struct Case {
    const char* name;
    const char* text;
    int max;
    Pieces want;
  } cases[] = {
      {"comment in last field", "a,\"b,c\",// note, more", 3, {"a", "b,c", "note, more"}},
      {"doubled quote", "\"say \"\"hi\"\"\",x", 0, {"say \"hi\"", "x"}},
      {"last allowed field keeps commas", "a,b,c,d", 2, {"a", "b,c,d"}},
      {"empty last field dropped", "a,b,", 0, {"a", "b"}},
      {"comment only when field count reached", "a,//b", 3, {"a", "//b"}},
      {"no limit", "1,2,3", 0, {"1", "2", "3"}},
  };
  for (const auto& c : cases) {
    Pieces out{"stale"};
    SplitCsvQuoted(c.text, c.max, out);
    EXPECT_EQ(out, c.want) << c.name << " got " << show(out);
  }
}

TEST(Split, PairKeyValueLinesAndBytes) {
  std::string first, second;
  SplitPair("=", "a = b = c", first, second);
  EXPECT_EQ(first, "a");
  EXPECT_EQ(second, "b = c");
  SplitPair("=", " alone ", first, second);
  EXPECT_EQ(first, "alone");
  EXPECT_EQ(second, "");

  std::string key = "k", value = "v";
  EXPECT_FALSE(SplitKeyValue("no equals", key, value));
  EXPECT_EQ(key, "");
  EXPECT_EQ(value, "");
  EXPECT_TRUE(SplitKeyValue(" 名前 = 山田 ", key, value));
  EXPECT_EQ(key, "名前");
  EXPECT_EQ(value, "山田");

  Pieces lines;
  SplitLines("x\r\ny\rz\n", lines);  // a lone LF is dropped, not a line end
  EXPECT_EQ(lines, (Pieces{"x", "y", "z"})) << show(lines);
  SplitLines("x\r\n", lines);
  EXPECT_EQ(lines, (Pieces{"x", ""})) << show(lines);
  SplitLines("a\tb", lines);
  EXPECT_EQ(lines, (Pieces{"a", "b"})) << show(lines);

  Pieces bytes;
  SplitStdString("a;b;", ";", bytes);
  EXPECT_EQ(bytes, (Pieces{"a", "b", ""}));
  SplitStdString("a;b", "", bytes);
  EXPECT_EQ(bytes, (Pieces{"a;b"}));
  SplitStdString("a::b", "::", bytes);
  EXPECT_EQ(bytes, (Pieces{"a", "b"}));
}

TEST(Numbers, FormattingAndParsingOnTable) {
  struct Case {
    const char* name;
    std::string got;
    std::string want;
  } cases[] = {
      {"commas 999", FormatWithCommas(999), "999"},
      {"commas 1000", FormatWithCommas(1000), "1,000"},
      {"commas 1234567", FormatWithCommas(1234567), "1,234,567"},
      {"commas -1000", FormatWithCommas(-1000), "-1,000"},
      {"commas -999", FormatWithCommas(-999), "-999"},
      {"commas 0", FormatWithCommas(0), "0"},
      {"commas INT_MIN", FormatWithCommas(INT_MIN), "-2,147,483,648"},
      {"commas64 3e9", FormatWithCommas64(3000000000LL), "3,000,000,000"},
      {"int08", IntToStr08(42), "00000042"},
      {"int08 negative", IntToStr08(-42), "-0000042"},
      {"FormatInt", FormatInt("%04X", 255), "00FF"},
      {"FormatStdString", FormatStdString("%s-%d", "a", 7), "a-7"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;

  struct IntCase {
    const char* name;
    int got;
    int want;
  } ints[] = {
      {"hex 0x1A", HexToInt("0x1A"), 26},
      {"hex 1a", HexToInt(std::string("1a")), 26},
      {"hex zz", HexToInt("zz"), 0},
      {"hex empty", HexToInt(""), 0},
      {"hex result code", HexToInt("00FF"), 255},
      {"hex null", HexToInt(static_cast<const char*>(nullptr)), 0},
      {"comma text", CommaTextToInt("1,234"), 1234},
      {"count chars", CountChars("aｱ山"), 3},
      {"version part counts", CompareDottedVersion("4.0.1", "4.0"), 1},
      {"version numeric not textual", CompareDottedVersion("4.0.10", "4.0.9"), 1},
      {"version equal", CompareDottedVersion("4.1", "4.1"), 0},
      {"version lower", CompareDottedVersion("4.0.3", "4.1.0"), -1},
  };
  for (const auto& c : ints) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(Width, MappingsOnTable) {
  struct Case {
    const char* name;
    std::string got;
    std::string want;
  } cases[] = {
      {"full ascii", ToFullWidth("Ab1 ~"), "Ａｂ１　～"},
      {"full voiced kana is one char", ToFullWidth("ｶﾞｷﾞﾊﾟﾋﾞｳﾞ"), "ガギパビヴ"},
      {"full mark without base", ToFullWidth("ﾞｱﾞ"), "゛ア゛"},
      {"full half punctuation", ToFullWidth("｢ｱｲｰ｣｡"), "「アイー」。"},
      {"full leaves double-byte", ToFullWidth("山田ａ"), "山田ａ"},
      {"half ascii", ToHalfWidth("Ａｂ１　～"), "Ab1 ~"},
      {"half voiced to two", ToHalfWidth("ガパヴッ"), "ｶﾞﾊﾟｳﾞｯ"},
      {"half keeps kanji and hiragana", ToHalfWidth("山田たろう"), "山田たろう"},
      {"katakana", ToKatakana("やまだ ゔ たろう"), "ヤマダ ヴ タロウ"},
      {"katakana leaves others", ToKatakana("ABC山"), "ABC山"},
      {"trim full width", TrimFullWidthSpaces("　山田　"), "山田"},
      {"trim ascii then full", TrimFullWidthSpaces(" \t　　山田 　 "), "山田 "},
      {"trim ascii blank is content", TrimFullWidthSpaces("　 a"), " a"},
      {"trim only spaces", TrimFullWidthSpaces("　　"), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(Width, RoundTripKeepsEveryCharacterWhole) {
  const std::string half = "ｱｲｳｴｵｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾟﾌﾞﾍﾟﾎﾞｧｨｩｪｫｬｭｮｯｰﾝｦﾜ";
  EXPECT_EQ(ToHalfWidth(ToFullWidth(half)), half);
}

TEST(Records, SymbolsSexAndEras) {
  struct Case {
    const char* name;
    bool got;
    bool want;
  } symbols[] = {
      {"plain name", HasSymbolChars("山田 太郎"), false},
      {"half ?", HasSymbolChars("abc?"), true},
      {"full bracket", HasSymbolChars("「山田"), true},
      {"full yen", HasSymbolChars("￥100"), true},
      {"kanji with 0x5C trail byte in cp932", HasSymbolChars("表示"), false},
  };
  for (const auto& c : symbols) EXPECT_EQ(c.got, c.want) << c.name;

  EXPECT_EQ(GetSexName(1), "男性");
  EXPECT_EQ(GetSexName(2), "女性");
  EXPECT_EQ(GetSexName(0), "");

  struct Era {
    const char* era;
    const char* year;
    const char* want;
  } eras[] = {
      // Either side of each change of era (1989-01-07/08, 2019-04-30/05-01)
      // the two era years give the same western year.
      {"明治", "1", "1868"},  {"大正", "15", "1926"}, {"昭和", "1", "1926"},
      {"昭和", "64", "1989"}, {"平成", "1", "1989"},  {"平成", "31", "2019"},
      {"令和", "1", "2019"},  {"令和", "5", "2023"},  {"西暦", "5", "5"},
  };
  for (const auto& e : eras) EXPECT_EQ(EraYearToYear(e.era, e.year), e.want) << e.era << e.year;
}

namespace {
class LogContext : public IAppContext {
 public:
  CLogFile log;
  CLogFile* TraceLog() override { return log.IsOpen() ? &log : nullptr; }
};
}  // namespace

TEST(Trace, HexDumpRowsOfEightWithPercentAsData) {
  LogContext context;
  const std::string dir = testsupport::makeTempDir("hexdump");
  ASSERT_TRUE(context.log.Open(dir + "/log.txt"));
  SetAppContext(&context);
  const std::string bytes = std::string("%s%dABCD\x01\xFFZ", 11);
  TraceHexDump("label %s", bytes.data(), bytes.size());
  SetAppContext(nullptr);
  context.log.Close();
  const std::string text = testsupport::readFile(dir + "/log.txt");
  EXPECT_NE(text.find(" label %s\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" 25 73 25 64 41 42 43 44  %s%dABCD\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" 01 FF 5A  ..Z\r\n"), std::string::npos) << text;
}
