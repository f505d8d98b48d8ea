// The small document/view pair of the programs: a document knows its views
// and tells them of a change with a hint code and an optional payload.
#pragma once

#include <any>
#include <string>
#include <variant>
#include <vector>

class Serializable;
class CZvView;

// What travels with a hint: nothing, a number, a text, a list of texts, a
// record, or a pointer to any other object of the program in a std::any
// (neither owned; valid for the duration of the call).
using HintPayload =
    std::variant<std::monostate, int, std::string, std::vector<std::string>, Serializable*, std::any>;

class CZvView {
 public:
  virtual ~CZvView() = default;
  // sender: the view that caused the change, or null.
  virtual void OnUpdate(CZvView* sender, int hint, const HintPayload& payload) = 0;
};

class CZvDocument {
 public:
  virtual ~CZvDocument() = default;

  // A view is added once; the document does not own it.
  void AddView(CZvView* view);
  void RemoveView(CZvView* view);
  const std::vector<CZvView*>& Views() const { return m_views; }

  // Calls OnUpdate of every view but the sender, in the order they were
  // added. A view removed during the round is not called any more; one added
  // during the round is called from the next round on.
  void UpdateAllViews(CZvView* sender, int hint = 0, const HintPayload& payload = HintPayload());

 private:
  std::vector<CZvView*> m_views;
};
