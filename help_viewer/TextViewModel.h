// What the text pane finds and reads, without a widget. Positions are those
// of the pane's text (QString positions).
#pragma once

#include <QString>

#include <string>

// The find text and the options of the find dialog, remembered between finds.
struct FindOptions {
  std::string text;
  bool down = true;
  bool matchCase = false;
  bool wholeWord = false;  // kept for the dialog; the search ignores it
};

struct TextSelection {
  int start = 0;
  int end = 0;
};

class CTextViewModel {
 public:
  // Searches from the selection: down from its end, up from its start (the
  // last match that ends there or before). No wrapping round. The match's
  // start, or -1.
  static int Find(const QString& text, TextSelection selection, const QString& what, bool down, bool matchCase);
  // The text from the start up to the selection, and from the selection's
  // end to the end.
  static QString ToCursor(const QString& text, TextSelection selection);
  static QString FromCursor(const QString& text, TextSelection selection);
  // A section as the pane shows it: CR LF line ends become line breaks.
  static QString DisplayText(const std::string& section);
};
