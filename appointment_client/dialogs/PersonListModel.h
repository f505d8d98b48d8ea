// What the customer list shows and finds, without a widget: one row per
// patient in reading order, and the first row whose reading begins with a
// text.
#pragma once

#include <string>
#include <vector>

#include "Person.h"

class IAppointDialogHost;

class CPersonListModel {
 public:
  static constexpr const char* kNotConnected = "ソラベルサーバに接続していないため、顧客一覧は取得できません。";
  struct Row {
    std::string name, kana, sex, age, address1, address2;
    int index = 0;  // into the patients
  };
  enum class Load { kShown, kFailed, kUnavailable };

  // The patients given to the dialog.
  explicit CPersonListModel(std::vector<CPerson> patients);
  // The dialog loads every patient itself.
  CPersonListModel() = default;

  // Asks the server for every patient when none were given; kUnavailable
  // without the connection or the chart database, kFailed (with the
  // message) when the request fails. The rows are then built.
  Load Fill(IAppointDialogHost& host, std::string& message);
  const std::vector<Row>& Rows() const { return m_rows; }
  // The row whose reading begins with the text, -1 when none.
  int FindByReading(const std::string& text) const;
  // The patient of a row; an empty patient for -1.
  CPerson Chosen(int row) const;
  std::string CountSpeech() const;

  static Row MakeRow(const CPerson& patient, int index);

 private:
  void BuildRows();

  std::vector<CPerson> m_patients;
  bool m_bGiven = false;
  std::vector<Row> m_rows;
};
