// The text layer of a PDF file that Qt's PDF engine wrote. Qt writes the
// ToUnicode map of each embedded font from the font's own character map,
// taking for each glyph the first character below U+10000 that gives it.
// Where a font gives one glyph to an ideograph and to its Kangxi radical
// (山 and ⼭, as the Noto CJK fonts do), the PDF reads as the radical; a
// glyph reached only from above U+FFFF (𠮷) reads as nothing. Searching,
// copying and reading the file aloud then go wrong. The map notes the
// character each glyph was drawn for and writes the ToUnicode maps anew once
// the file is complete.
#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>

#include <map>
#include <set>
#include <string>
#include <vector>

class CPdfTextMap {
 public:
  // Notes the glyphs of a text drawn in the font and the characters they
  // stand for.
  void Add(const QFont& font, const QString& text);
  // Writes the ToUnicode maps of the file's fonts anew from what was drawn.
  // False, with the file left as it was, when the file is not laid out as
  // Qt writes it.
  bool Apply(const std::string& pdfPath) const;
  void Clear();

  // The PostScript name of a font (its name table's entry 6), as the PDF
  // names the font; "" when it has none.
  static std::string PostScriptName(const QRawFont& font);

 private:
  struct FontGlyphs {
    QRawFont raw;
    std::vector<quint32> order;             // glyphs in the order first drawn
    std::map<quint32, char32_t> characters;  // the character each glyph was first drawn for
  };
  // The ToUnicode entries of one font: Qt's ones made right, or (when the
  // glyphs were drawn as noted) one for every glyph drawn.
  std::map<int, std::u32string> Entries(const FontGlyphs& font, const std::map<int, std::u32string>& old) const;

  void Note(const QRawFont& raw, quint32 glyph, char32_t character);

  std::map<std::string, FontGlyphs> m_fonts;  // by PostScript name
  std::map<QString, std::string> m_names;     // family and style to PostScript name
  std::set<QString> m_added;                  // font key and text of each text noted
  QFont m_lastFont;                           // the font of the last text and its key
  QString m_lastKey;
};
