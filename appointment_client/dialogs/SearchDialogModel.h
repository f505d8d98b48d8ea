// What the appointment search does, without a widget: the patient search by
// name or reading, the listing of the chosen patient's appointments, and
// fetching and storing one of them.
#pragma once

#include <string>
#include <vector>

#include "AppointData.h"
#include "Person.h"

class IAppointDialogHost;

class CSearchDialogModel {
 public:
  static constexpr const char* kDirections[3] = {"今日以降", "昨日以前", "すべて"};
  struct GridRow {
    std::string date, time, category, remarks;
    int id = 0;
  };
  enum class Search { kFailed, kListed, kChoose, kNothing };
  struct Listing {
    bool ok = false;
    std::string message;  // the failure's text
    std::vector<GridRow> rows;
    std::string countText;
    std::string speech;
  };

  explicit CSearchDialogModel(IAppointDialogHost& host) : m_host(host) {}

  std::vector<std::string> History();
  int Direction();
  void SaveDirection(int direction);

  // Searches the patients; the text (trimmed, when not empty) goes to the
  // top of the history, given back. kListed: none or one patient, chosen;
  // kChoose: several, in patients, for the customer list; kFailed: message.
  Search FindPatients(const std::string& text, std::vector<std::string>& history, std::vector<CPerson>& patients,
                      std::string& message);
  void Choose(const CPerson& patient);
  // The chosen patient's appointments in the direction; an empty listing
  // without a patient.
  Listing List(int direction);
  // The whole appointment of a row, with its own date and time.
  int Fetch(int id, CAppointData& record, std::string& message);
  // Stores an edited appointment; nothing is sent when it is unchanged.
  // The row's new cells on success.
  int Save(const CAppointData& edited, bool changed, GridRow& row, std::string& message);

  static GridRow MakeRow(const CAppointData& appointment);

  int chosenId = -1;
  std::string chosenName;

 private:
  IAppointDialogHost& m_host;
};
