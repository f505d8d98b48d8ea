// The chart and patient template editor without a window: the template's
// item list, the change map that travels with an update, and the decisions
// of saving and cancelling.
//
// A non-negative key of the change map is the current list index of the
// line it belongs to: moving and deleting lines carry the keys along, so a
// later change of a line always finds its own entry and an addition never
// lands on another line's entry. Deletions take keys -1, -2, ...
#pragma once

#include "ItemUpdateInfo.h"
#include "Template.h"

#include <functional>
#include <string>
#include <vector>

struct TemplItemLine {
  std::string name;
  int kind = 0;  // the item's value kind; numbers and dates show "数値"
  std::string unit;

  bool IsNumeric() const;
  // name, tab, "数値" or nothing, tab, unit
  std::string Text() const;
};

class CMainTemplEditModel {
 public:
  static constexpr const char* kParentIdName = "親ID";
  static constexpr int kNumericKind = 3;
  static constexpr int kTextKind = 13;

  enum class Ending { kStay, kOk, kCancel, kAsk };

  // A new template of the kind (1 patient, 2 first visit, 3 return visit).
  explicit CMainTemplEditModel(int kind);
  // A stored template; its visible items become the lines.
  CMainTemplEditModel(int kind, const CTemplate& stored);

  bool IsExisting() const { return m_existing; }
  // The template's name without its table letter.
  std::string DisplayName() const { return m_working.GetDisplayName(); }

  // Adds the names as lines; when one of them is already listed nothing is
  // added and that name is returned.
  std::string AddItems(const std::vector<std::string>& names, bool numeric, const std::string& unit);
  // Changes line k; when another line has the name nothing changes and the
  // name is returned.
  std::string ChangeItem(int k, const std::string& name, bool numeric, const std::string& unit);
  // Deletes line k; gives the line to select afterwards (-1 for none).
  int DeleteItem(int k);
  // Moves line from to index to, with its change entry.
  void MoveItem(int from, int to);
  bool CanMoveUp(int selected) const;
  bool CanMoveDown(int selected) const;

  // Builds the working template from the name and the lines.
  void BuildTemplate(const std::string& name);
  bool IsChanged() const { return m_working != m_reference; }

  // Save: kOk, kCancel or kStay with the refusal to show. isListed answers
  // whether the manager already lists a name.
  Ending Save(const std::string& name, const std::function<bool(const std::string&)>& isListed,
              std::string& refusal);
  // Cancel: kCancel, kStay with the refusal, or kAsk (changes would be lost).
  Ending Cancel(const std::string& name, std::string& refusal);

  const std::vector<TemplItemLine>& Lines() const { return m_lines; }
  const CTemplate& Working() const { return m_working; }
  const ItemUpdateInfoMap& Changes() const { return m_changes; }

 private:
  DataItem LineItem(const TemplItemLine& line, int position) const;
  int IndexOf(const std::string& name, int except) const;

  int m_kind;
  bool m_existing;
  CTemplate m_working;
  CTemplate m_reference;
  ItemUpdateInfoMap m_changes;
  int m_deleted = 0;
  std::vector<TemplItemLine> m_lines;
};
