/*
 * Turns a flat list of headings into a tree by the numbering at the start of each heading, and
 * answers which heading comes next or before. Build compares each heading's GetLevel with the one
 * before it and links items by index, so an item's parent has a smaller index than the item.
 * NextItem and PrevItem walk those links through SiblingAt.
 */
#include "IndexTree.h"

#include <algorithm>
#include <string_view>

namespace {
// The full-width digits, hyphen and colon of the heading numbers.
constexpr std::string_view kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
constexpr std::string_view kHyphen = "－";
constexpr std::string_view kColon = "：";
}  // namespace

int CIndexTree::GetLevel(const std::string& heading) {
  const std::string_view text(heading);
  const bool numbered = std::any_of(std::begin(kDigits), std::end(kDigits),
                                    [&](std::string_view digit) { return text.starts_with(digit); });
  if (!numbered) return 0;
  // Cutting at the colon keeps hyphens of the title out of the count: "１－２：Ａ－Ｂ" has level 2, not
  // 3. Without a colon, find gives npos and substr takes the whole heading.
  const std::string_view number = text.substr(0, text.find(kColon));
  int level = 1;
  for (std::size_t pos = number.find(kHyphen); pos != std::string_view::npos;
       pos = number.find(kHyphen, pos + kHyphen.size()))
    ++level;
  return level;
}

void CIndexTree::Build(const std::vector<std::string>& headings) {
  m_items.clear();
  m_roots.clear();
  if (headings.empty()) return;
  m_items.push_back(Item{headings[0], kNone, {}});
  m_roots.push_back(0);
  // Starting under item 0 means that a second heading of level 0 becomes a child of the title, not
  // a second root.
  int parent = 0;
  int previousLevel = GetLevel(headings[0]);
  for (std::size_t i = 1; i < headings.size(); ++i) {
    const int level = GetLevel(headings[i]);
    // Index of the item inserted just before this one. Levels 0, 1, 2, 2, 1 give the parents none,
    // 0, 1, 1, 0.
    const int inserted = static_cast<int>(i) - 1;
    if (level > previousLevel) {
      parent = inserted;
    } else if (level < previousLevel) {
      // Climbs by the difference in levels, not to a matching level: after levels 0, 2 a heading
      // of level 1 climbs one step from the title and becomes a root. The kNone test keeps the
      // index from going below zero.
      for (int up = previousLevel - level; up > 0 && parent != kNone; --up) parent = m_items[parent].parent;
    }
    const int index = static_cast<int>(m_items.size());
    m_items.push_back(Item{headings[i], parent, {}});
    if (parent == kNone)
      m_roots.push_back(index);
    else
      m_items[parent].children.push_back(index);
    previousLevel = level;
  }
}

// The item must be a valid index; NextItem and PrevItem check it first. The reference holds until
// the next Build.
const std::vector<int>& CIndexTree::Siblings(int item) const {
  const int parent = m_items[item].parent;
  return parent == kNone ? m_roots : m_items[parent].children;
}

int CIndexTree::SiblingAt(int item, int offset) const {
  const std::vector<int>& siblings = Siblings(item);
  const auto it = std::find(siblings.begin(), siblings.end(), item);
  const auto pos = (it - siblings.begin()) + offset;
  return pos >= 0 && pos < static_cast<long>(siblings.size()) ? siblings[pos] : kNone;
}

int CIndexTree::NextItem(int item) const {
  if (item < 0 || item >= Count()) return kNone;
  if (!m_items[item].children.empty()) return m_items[item].children.front();
  if (const int next = SiblingAt(item, 1); next != kNone) return next;
  const int parent = m_items[item].parent;
  // Climbs one level only: with levels 0, 1, 2, 3, 1 nothing follows item 3, though item 4 comes
  // after it in the list.
  return parent == kNone ? kNone : SiblingAt(parent, 1);
}

int CIndexTree::PrevItem(int item) const {
  if (item < 0 || item >= Count()) return kNone;
  if (const int previous = SiblingAt(item, -1); previous != kNone) {
    // Goes down one level only: in the same tree, item 4 leads back to item 2, not to item 3.
    const std::vector<int>& children = m_items[previous].children;
    return children.empty() ? previous : children.back();
  }
  const int parent = m_items[item].parent;
  return parent == kNone ? item : parent;
}
