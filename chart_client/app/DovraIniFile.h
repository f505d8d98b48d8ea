// The chart client's settings file "Dovra4.ini": one typed reader and writer
// per setting. Nothing is cached: every reader reads the file, every writer
// writes it at once.
#pragma once

#include <string>
#include <vector>

#include "Conditions.h"
#include "SearchFieldDef.h"
#include "ZvDate.h"
#include "ZvInifileBase.h"

class CDovraIniFile : public CZvInifileBase {
 public:
  static constexpr const char* kFileName = "Dovra4.ini";
  static constexpr const char* kTemplateName = "DEFAULT_Dovra4.ini";
  // The font size of the screens before the zoom setting is read.
  static constexpr int kStartFontSize = 14;
  // Which preset and condition lists: first-visit or return-visit charts,
  // data search or summary search.
  static constexpr int kFirstVisit = 0;
  static constexpr int kReturnVisit = 1;
  static constexpr int kSummarySearch = 0;
  static constexpr int kDataSearch = 1;

  using CZvInifileBase::CZvInifileBase;
  ~CDovraIniFile() override;

  // [Setup]
  int GetLog();  // 0 or 1
  std::string GetMailer();
  void SetMailer(const std::string& path);
  // The name cut before its first "(" and trimmed.
  std::string GetPrinter();
  void SetPrinter(const std::string& name);
  void GetDispOrder(int& kind, int& direction);
  void SetDispOrder(int kind, int direction);
  int GetExpandLevel();
  void SetExpandLevel(int level);
  int GetTreePrefix();
  void SetTreePrefix(int prefix);
  int GetTreeAddr();  // 0 or 1
  void SetTreeAddr(int on);
  // [Socket]: seconds in the file, milliseconds here.
  int GetConnectionTimeout();
  void SetConnectionTimeout(int milliseconds);
  int GetTimeout();
  void SetTimeout(int milliseconds);
  // [Debug]
  int GetPrintOff();
  int GetPrintItemRect();
  // [Summary]
  void GetSummarySettings(int& vertAxis, int& horzAxis, int& sumField, int& firstMonth);
  void SetSummarySettings(int vertAxis, int horzAxis, int sumField, int firstMonth);
  void SetFirstMonth(int month);
  // [PrintTemplate]
  void SetLastPrintTemplate(const std::string& name);
  // [Yubin]
  std::string GetYubinDataURL();
  void SetYubinDataURL(const std::string& url);
  // Invalid when the value is empty or no date.
  CZvDate GetYubinUpdateDate();
  void SetYubinUpdateDate(const CZvDate& date);

  // Preset fee lists (flag kFirstVisit or kReturnVisit) and the other lists.
  void GetChiryoudai(int flag, std::vector<std::string>& values);
  void SetChiryoudai(int flag, const std::vector<std::string>& values);
  void GetOshinryou(int flag, std::vector<std::string>& values);
  void SetOshinryou(int flag, const std::vector<std::string>& values);
  void GetZappi(int flag, std::vector<std::string>& values);
  void SetZappi(int flag, const std::vector<std::string>& values);
  void GetJobs(std::vector<std::string>& jobs);
  void SetJobs(const std::vector<std::string>& jobs);
  void GetFurigana(std::vector<std::string>& names);
  void SetFurigana(const std::vector<std::string>& names);
  void GetSummaryItems(std::vector<SearchFieldDef>& items);
  void SetSummaryItems(const std::vector<SearchFieldDef>& items);
  // flag kDataSearch or kSummarySearch.
  void GetSearchConditions(int flag, CConditions& conditions);
  void SetSearchConditions(int flag, const CConditions& conditions);

  // The text forms of one summary item and one search condition entry.
  static std::string FormatSummaryItem(const SearchFieldDef& item);
  static SearchFieldDef ParseSummaryItem(const std::string& entry);
  static std::string FormatCondition(const CCondition& condition);
  static CCondition ParseCondition(const std::string& entry);

 private:
  int GetInt(const char* section, const char* key, const char* def);
  void SetInt(const char* section, const char* key, int value);
};
