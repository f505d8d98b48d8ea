// The acupoint file "Ana.dat": one record of ten lines per point, read from
// the top at every request (nothing is kept between calls). Each line carries
// one character after its value, which the reader drops; line 9 is ignored.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

// The nine field titles, index 0 to 8: the lines of a record and the columns
// of the result list.
enum AnaField : int {
  kFieldKeiraku = 0,    // meridian
  kFieldNumber = 1,     // number on the meridian
  kFieldKetumei = 2,    // point name (its reading in half-width katakana)
  kFieldBui = 3,        // site
  kFieldSyuketu = 4,    // how the point is located
  kFieldKaibou = 5,     // anatomy
  kFieldSyutisyou = 6,  // indications, joined by "="
  kFieldYouketu = 7,    // key-point class
  kFieldSankou = 8,     // notes
  kFieldCount = 9
};
const std::array<std::string, kFieldCount>& FieldTitles();

// One point record.
struct _AnaData {
  int nNumber = 0;
  std::string strKeiraku;
  std::string strKetumei;
  std::string strBui;
  std::string strSyuketu;
  std::string strKaibou;
  std::string strSyutisyou;
  std::string strYouketu;
  std::string strSankou;
  // The text of a field as the result list shows it (the number with "%d").
  std::string Field(int index) const;
};
using AnaDataArray = std::vector<_AnaData>;

// The indication names of an indication line: cut at every "=", each name
// trimmed of ASCII white space; no empty name after a trailing "=".
std::vector<std::string> SplitIndications(const std::string& line);

// Filters of a record scan: the record's ten lines (last characters dropped)
// and the keys; 0 for a match. All compare exactly, byte for byte.
using AnaFilter = std::function<int(const std::vector<std::string>& lines, const std::vector<std::string>& keys)>;
// Line 2 equals the first key.
int MatchPointName(const std::vector<std::string>& lines, const std::vector<std::string>& keys);
// Line 0 equals the first key.
int MatchMeridian(const std::vector<std::string>& lines, const std::vector<std::string>& keys);
// One of the names of line 6 equals the first key.
int MatchIndication(const std::vector<std::string>& lines, const std::vector<std::string>& keys);
// Every key equals one of the names of line 6 (no keys: every record).
int MatchAllIndications(const std::vector<std::string>& lines, const std::vector<std::string>& keys);

class CAnaData {
 public:
  static constexpr int kLinesPerRecord = 10;
  static constexpr const char* kFileName = "Ana.dat";

  // The file "Ana.dat" in the folder.
  explicit CAnaData(const std::string& folder);
  virtual ~CAnaData();

  bool FileExists() const;
  const std::string& Path() const { return m_strPath; }

  // Empties results, then appends every record the filter takes, in file
  // order. 0, or -1 (results untouched) when the file cannot be opened.
  int ScanRecords(const std::vector<std::string>& keys, const AnaFilter& filter, AnaDataArray& results) const;
  int SearchKetumei(const std::string& key, AnaDataArray& results) const;
  int SearchKeiraku(const std::string& key, AnaDataArray& results) const;
  int SearchSyutisyou(const std::string& key, AnaDataArray& results) const;
  int SearchSyutisyouAll(const std::vector<std::string>& keys, AnaDataArray& results) const;
  // Every indication name of the file once, in the order first met. 0, or
  // -1 when the file cannot be opened.
  int GetSyutisyouList(std::vector<std::string>& names) const;

 private:
  // Calls visit with the ten lines of each whole record; false when the file
  // cannot be opened.
  bool ForEachRecord(const std::function<void(const std::vector<std::string>&)>& visit) const;

  std::string m_strPath;
};
