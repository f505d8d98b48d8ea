// The record behind a node of the patient tree, and behind the application's
// two selection records (the current selection and the node whose record the
// data pane shows).
#pragma once

#include <string>

struct TreeNodeInfo {
  int kind = 0;           // dovra::RecordKind; 0: the record holds nothing
  int personId = 0;
  std::string furigana;
  int iniDovraId = 0;     // the first-visit chart
  int recordId = 0;       // the node's own record (a chart's ID)
  std::string name;
  std::string firstDate;  // the first-visit chart's date text
  std::string nodeDate;   // the node's own date text
  std::string address;
  int filled = 0;

  void Clear() { *this = TreeNodeInfo(); }
};
