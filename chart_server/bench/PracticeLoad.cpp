/*
 * Builds the step that a load session repeats: one random draw picks a read, a search, a patient
 * edit or a new visit, and the requests go out through the session's Send. The random numbers come
 * from the session handed in at each call, so the returned function keeps no state but its copy of
 * size.
 */
#include "PracticeLoad.h"

#include <string>

#include "ByteImage.h"
#include "DovraData.h"
#include "LoadClient.h"
#include "OleDate.h"
#include "Person.h"

namespace bench {
namespace {

using serverload::Frame;
using serverload::LoadSession;

std::string FirstSegment(Serializable& record) {
  const std::string image = Serialize(record);
  return IntToBytes(static_cast<int>(image.size())) + image;
}

// As a screen does it: the record is read, changed and stored whole.
void EditPatient(LoadSession& s, int id) {
  std::string answer;
  // Byte 36 is where the record's image starts; without it there is nothing to change and no
  // update is sent.
  if (!s.Send(Frame("PERSON.GETBYID " + std::to_string(id)), &answer) || answer.size() < 36) return;
  CPerson person;
  Deserialize(std::string_view(answer).substr(36), person);
  // Draws from the session's generator as well, so an edit shifts the numbers later steps get.
  person["備考"].SetValueFromText(kKindText, "経過観察 " + std::to_string(s.Random()() % 1000));
  s.Send(Frame("PERSON.UPD", FirstSegment(person)));
}

void AddVisit(LoadSession& s, int first, const DataSetSize& size) {
  CDovraData visit;
  visit["初診ID"].SetValue(kKindLong, first);
  visit["顧客ID"] = DataItem("顧客ID", kKindLong);
  // Wraps past the last patient: with 10,000 patients, chart 10,001 gives patient 1.
  visit["顧客ID"].SetValue(kKindLong, 1 + (first - 1) % size.patients);
  visit["種類"].SetValue(kKindShort, 0);
  // Days run from 1 to 28, so chart 28 falls on day 1.
  visit["診療日"].SetDate(OleDateTime(2024, 4, 1 + first % 28, 0, 0, 0));
  visit["治療代"].SetValue(kKindLong, 3000);
  visit["雛型ID"].SetValue(kKindLong, 0);
  s.Send(Frame("REDOV.ADD 患者", FirstSegment(visit)));
}

}  // namespace

serverload::LoadStep PracticeStep(const DataSetSize& size) {
  // Captured by value, because the function outlives this call and the caller's size may be gone.
  return [size](LoadSession& s) {
    std::mt19937& random = s.Random();
    const int r = static_cast<int>(random() % 100);
    const int patient = 1 + static_cast<int>(random() % static_cast<unsigned>(size.patients));
    const int first = 1 + static_cast<int>(random() % static_cast<unsigned>(size.firstVisits));
    if (r < 50) {
      s.Send(Frame("PERSON.GETBYID " + std::to_string(patient)));
    } else if (r < 60) {
      s.Send(Frame("INIDOV.GETALL " + std::to_string(patient) + " 初診日"));
    } else if (r < 70) {
      s.Send(Frame("REDOV.GETALL " + std::to_string(first) + " 診療日"));
    } else if (r < 75) {
      s.Send(Frame("SRCH.LIST フリガナ", NameSearchBlock(static_cast<int>(random() % kSearchPeriod))));
    } else if (r < 88) {
      EditPatient(s, patient);
    } else {
      AddVisit(s, first, size);
    }
  };
}

}  // namespace bench
