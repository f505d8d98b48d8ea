// The patient requests ("PERSON." verbs): add, update, delete and fetch one
// patient, and fetch lists of patients or of patient IDs.
#pragma once

#include <string>
#include <vector>

#include "Person.h"
#include "RequestBase.h"

class CPersonRequest : public CRequestBase {
 public:
  explicit CPersonRequest(CClientSocket& socket);

  // Stores a new patient; the new ID goes to id and to the patient's "ID".
  // A failure is also shown in a message box.
  int Add(CPerson& patient, int& id);
  int Update(const CPerson& patient);
  int Delete(int id);
  // Loads the patient in place; 26 when there is none (the patient is then unchanged).
  int GetById(int id, CPerson& patient);
  int GetAll(const std::string& order, std::vector<CPerson>& patients);
  int GetIdList(const std::string& order, std::vector<int>& ids);
  // The patients whose column matches the text (one word each).
  int GetIdList2(const std::string& column, const std::string& text, const std::string& order,
                 std::vector<int>& ids);
  int GetList(const std::string& column, const std::string& text, const std::string& order,
              std::vector<CPerson>& patients);
  int GetPersonList(const std::string& text, std::vector<CPerson>& patients);
  int Select(const std::string& first, const std::string& second, std::vector<CPerson>& patients);

 private:
  int SendList(const std::string& text, std::vector<CPerson>& patients, std::size_t minLength);
  int SendIds(const std::string& text, std::vector<int>& ids);
};
