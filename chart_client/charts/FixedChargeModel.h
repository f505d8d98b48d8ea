// What the fixed-charge dialog loads, shows, takes back and stores for one
// patient, without a window: three lists of amounts, one per fee kind.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "FixedCharge.h"
#include "Person.h"

class IFixedChargeHost {
 public:
  virtual ~IFixedChargeHost() = default;
  virtual int GetPerson(int id, CPerson& person) = 0;
  virtual int GetCharges(int personId, int kind, std::vector<int>& values) = 0;
  virtual int UpdateCharges(int personId, int kind, const std::vector<int>& values) = 0;
  // The message of a request's result code.
  virtual std::string ErrorText(int code) = 0;
};

class FixedChargeModel {
 public:
  // The fee kinds in list order; kind = index + 1.
  static constexpr std::array<const char*, 3> kKindNames{"治療代", "往診料", "雑費"};
  static constexpr const char* kSavedSpeech = "固定料金データを保存しました。";

  FixedChargeModel(int personId, IFixedChargeHost& host) : m_nPersonId(personId), m_host(host) {}

  // Fetches the patient and the three lists; false (traced, message shown)
  // when a request failed: the dialog then closes.
  bool Load();
  // "%sさんの固定料金設定"
  std::string Caption() const;
  // One amount per line.
  std::string ListText(int index) const;
  // Takes an edited text back: one amount per line (or between commas),
  // blank lines skipped, each read as its leading number. An empty text
  // (or one of blank lines) leaves the list as it was.
  void StoreText(int index, const std::string& text);
  // Stores the lists when they changed; false (traced, message shown) when a
  // request failed.
  bool Save();
  // The kinds Save sends when something changed: those holding amounts.
  std::vector<int> KindsToSend() const;

  const CFixedCharge& Charges() const { return m_charges; }

 private:
  int m_nPersonId;
  IFixedChargeHost& m_host;
  std::string m_strName;
  CFixedCharge m_charges;
  CFixedCharge m_loaded;
};
