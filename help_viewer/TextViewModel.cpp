/*
 * Works out matches and text ranges for the text pane from plain strings and positions. A
 * selection may come with its ends in either order, so each method sorts them with min and max and
 * keeps the result within the text.
 */
#include "TextViewModel.h"

#include <algorithm>

int CTextViewModel::Find(const QString& text, TextSelection selection, const QString& what, bool down,
                         bool matchCase) {
  if (what.isEmpty()) return -1;
  const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const int start = std::clamp(std::min(selection.start, selection.end), 0, static_cast<int>(text.size()));
  const int end = std::clamp(std::max(selection.start, selection.end), 0, static_cast<int>(text.size()));
  if (down) return static_cast<int>(text.indexOf(what, end, cs));
  // A match that ends at the selection's start begins its own length earlier: start 5 and 3
  // characters give 2. A negative value must not reach lastIndexOf, which would count it from the
  // end of the text.
  const int from = start - static_cast<int>(what.size());
  if (from < 0) return -1;
  return static_cast<int>(text.lastIndexOf(what, from, cs));
}

QString CTextViewModel::ToCursor(const QString& text, TextSelection selection) {
  return text.left(std::max(0, std::min(selection.start, selection.end)));
}

QString CTextViewModel::FromCursor(const QString& text, TextSelection selection) {
  return text.mid(std::min(static_cast<int>(text.size()), std::max(selection.start, selection.end)));
}

QString CTextViewModel::DisplayText(const std::string& section) {
  QString text = QString::fromStdString(section);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}
