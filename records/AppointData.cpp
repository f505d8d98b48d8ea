/*
 * Fills an appointment record from a binary image or from a database row, and copies records. Both
 * ways of filling end by rebuilding sTime from the date, so code that changes date by itself has
 * to refresh sTime too. An image holds no field names, which is why storing and loading must keep
 * the same field order.
 */
#include "AppointData.h"

#include "DataItemMap.h"
#include "TextHelpers.h"

std::string FormatAppointTime(const OleDateTime& date) {
  const bool valid = date.IsValid();
  return FormatStdString("%02d:%02d", valid ? date.GetHour() : -1, valid ? date.GetMinute() : -1);
}

CAppointData::CAppointData() = default;

CAppointData::CAppointData(const CAppointData& other) : Serializable() { *this = other; }

CAppointData& CAppointData::operator=(const CAppointData& other) {
  if (this == &other) return *this;
  nID = other.nID;
  // Only the value is taken, so the status is lost. sTime is copied as it stands: a copy of a
  // record with an invalid date still shows "-1:-1".
  date = OleDateTime(other.date.m_dt);
  sTime = other.sTime;
  sName = other.sName;
  sYomi = other.sYomi;
  nPersonID = other.nPersonID;
  sCategory = other.sCategory;
  sTelephone = other.sTelephone;
  sBikou = other.sBikou;
  return *this;
}

void CAppointData::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar << nID;
    date.Write(ar);
    ar << sName << sYomi << nPersonID << sCategory << sTelephone << sBikou;
  } else {
    ar >> nID;
    date.Read(ar);
    ar >> sName >> sYomi >> nPersonID >> sCategory >> sTelephone >> sBikou;
    sTime = FormatAppointTime(date);
  }
}

void CAppointData::SetFromItemMap(const DataItemMap& row) {
  // A column missing from the row yields a default DataItem, so the field is still assigned and
  // keeps no earlier value.
  auto item = [&row](const char* name) {
    const DataItem* found = row.Find(name);
    return found ? *found : DataItem();
  };
  nID = item("ID").GetInt();
  nPersonID = item("顧客ID").GetInt();
  // As in the assignment operator, building the date from its bare value drops the status the
  // column had.
  date = OleDateTime(item("予約日時").GetDate().m_dt);
  sName = item("名前").GetText();
  sYomi = item("読み").GetText();
  sCategory = item("分類").GetText();
  sTelephone = item("電話番号").GetText();
  sBikou = item("備考").GetText();
  sTime = FormatAppointTime(date);
}
