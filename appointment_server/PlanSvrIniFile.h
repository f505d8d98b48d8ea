// "PlanServer4.ini", the appointment server's settings file: the appointment
// database path and the key of the server's database files; and what the
// server reads of the chart server's settings file "DovraServer4.ini": the
// path and key of the chart database whose patients it reads.
#pragma once

#include <string>

#include "ZvInifileBase.h"

class CPlanSvrIniFile : public CZvInifileBase {
 public:
  // The key of the suite's database files unless Setup/DBPassword names
  // another (the build stores the database templates with it).
  static constexpr const char* kDefaultDBPassword = "tivgeb3";
  static constexpr const char* kChartServerFolder = "ソラベルサーバー Ver4";
  static constexpr const char* kChartServerIni = "DovraServer4.ini";

  void SaveDBFileName(const std::string& path);
  // Setup/DBPassword: the key of the appointment and holiday databases.
  // Never traced.
  std::string LoadDBPassword();

  // The chart server's settings file: <documents>/Orlo/ソラベルサーバー Ver4/DovraServer4.ini.
  static std::string DovraIniPath();
  // Setup/DBFilePath of the chart server's settings file; "" when the file
  // is missing.
  static std::string GetDovraDBPath();
  // Setup/DBPassword of the chart server's settings file, the key the chart
  // server stores its database with (the suite's key by default).
  static std::string GetDovraDBPassword();
};
