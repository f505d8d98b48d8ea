// The contents tree of a manual without a widget: which heading hangs under
// which, and where the next and previous heading commands go. Item i is
// heading i of the headings list (item 0 the title).
#pragma once

#include <string>
#include <vector>

class CIndexTree {
 public:
  static constexpr int kNone = -1;

  struct Item {
    std::string text;
    int parent = kNone;  // kNone at the root level
    std::vector<int> children;
  };

  // 0 for the title and headings without numbering; a heading that starts
  // with a full-width digit: 1 + the full-width hyphens before its first
  // full-width colon (in the whole heading when it has none).
  static int GetLevel(const std::string& heading);

  // Builds the tree from the headings list: the title at the root; a deeper
  // heading under the item inserted last, a shallower one that many levels
  // further up (never above the root), one of the same level beside the last.
  void Build(const std::vector<std::string>& headings);

  const std::vector<Item>& Items() const { return m_items; }
  const std::vector<int>& Roots() const { return m_roots; }
  int Count() const { return static_cast<int>(m_items.size()); }

  // Next heading: the first child; else the next sibling; else, under a
  // parent, the parent's next sibling. kNone when nothing follows that way
  // (the selection stays).
  int NextItem(int item) const;
  // Previous heading: the previous sibling's last child, else the previous
  // sibling; without one, the parent; without a parent the item itself.
  int PrevItem(int item) const;

 private:
  const std::vector<int>& Siblings(int item) const;
  int SiblingAt(int item, int offset) const;

  std::vector<Item> m_items;
  std::vector<int> m_roots;
};
