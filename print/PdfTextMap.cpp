/*
 * Corrects the glyph-to-character maps of a finished PDF so that text copied from it or searched
 * in it gives the characters that were drawn. Add shapes a text as drawing does, and Note records
 * its glyphs in first-seen order under the font's PostScript name. Apply finds those fonts in the
 * file by that name, has Entries correct their ToUnicode maps and writes the file back with a new
 * cross-reference table. Texts must be added before Apply and in drawing order, because Entries
 * compares that order with Qt's numbering.
 */
#include "PdfTextMap.h"

#include <QFile>
#include <QGlyphRun>
#include <QTextLayout>
#include <QSaveFile>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Reads outside the data give 0, so a missing or cut-off font table ends in no name and not in a
// bad access. The casts to quint8 matter where char is signed: a byte of 0xFF would otherwise
// spread its sign over the high byte.
quint16 be16(const QByteArray& data, int at) {
  if (at < 0 || at + 2 > data.size()) return 0;
  return static_cast<quint16>((static_cast<quint8>(data[at]) << 8) | static_cast<quint8>(data[at + 1]));
}

// The number written at pos (digits only); nullopt when there is none.
std::optional<long long> numberAt(const QByteArray& data, qsizetype pos) {
  while (pos < data.size() && (data[pos] == ' ' || data[pos] == '\r' || data[pos] == '\n')) ++pos;
  qsizetype end = pos;
  while (end < data.size() && data[end] >= '0' && data[end] <= '9') ++end;
  // At most 15 digits, which keeps atoll well within the range of long long.
  if (end == pos || end - pos > 15) return std::nullopt;
  return std::atoll(data.mid(pos, end - pos).constData());
}

// The value of "/Key value" in a dictionary's text.
QByteArray nameAfter(const QByteArray& dict, const char* key) {
  const qsizetype at = dict.indexOf(key);
  if (at < 0) return QByteArray();
  qsizetype pos = at + static_cast<qsizetype>(qstrlen(key));
  while (pos < dict.size() && dict[pos] == ' ') ++pos;
  if (pos >= dict.size() || dict[pos] != '/') return QByteArray();
  // Steps over the slash, so "/BaseFont /ABCDEF+Sans" gives "ABCDEF+Sans".
  qsizetype end = ++pos;
  while (end < dict.size() && !QByteArray(" /\r\n<>[]()").contains(dict[end])) ++end;
  return dict.mid(pos, end - pos);
}

// UTF-16BE hex to characters.
std::u32string fromHex(const QByteArray& hex) {
  std::vector<char16_t> units;
  for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) units.push_back(static_cast<char16_t>(hex.mid(i, 4).toUInt(nullptr, 16)));
  std::u32string text;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A
    // surrogate without its partner is kept as it stands.
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      text += static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      text += u;
    }
  }
  return text;
}

QByteArray toHex(const std::u32string& text) {
  QByteArray hex;
  char buf[16];
  for (const char32_t c : text) {
    // Characters above FFFF go back to two units, the reverse of fromHex: 1F600 less 10000 is
    // F600, which splits into D83D and DE00.
    if (c >= 0x10000) {
      const char32_t v = c - 0x10000;
      std::snprintf(buf, sizeof buf, "%04X%04X", static_cast<unsigned>(0xD800 + (v >> 10)),
                    static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
    } else {
      std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(c));
    }
    hex += buf;
  }
  return hex;
}

// The entries of a ToUnicode map as Qt writes it (bfrange and bfchar blocks).
std::map<int, std::u32string> parseCMap(const QByteArray& cmap) {
  std::map<int, std::u32string> entries;
  // Tokens: hex strings and the brackets and keywords between them.
  std::vector<QByteArray> tokens;
  for (qsizetype i = 0; i < cmap.size();) {
    const char c = cmap[i];
    // A dictionary's "<<" also lands here and is taken up to its first '>'. The token still starts
    // with "<<", by which isHex turns it down.
    if (c == '<') {
      const qsizetype end = cmap.indexOf('>', i);
      if (end < 0) break;
      tokens.push_back(cmap.mid(i, end - i + 1));
      i = end + 1;
    } else if (c == '[' || c == ']') {
      tokens.push_back(QByteArray(1, c));
      ++i;
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      qsizetype end = i;
      while (end < cmap.size() && std::isalpha(static_cast<unsigned char>(cmap[end]))) ++end;
      tokens.push_back(cmap.mid(i, end - i));
      i = end;
    } else {
      ++i;
    }
  }
  const auto hexOf = [](const QByteArray& token) { return token.mid(1, token.size() - 2); };
  const auto isHex = [](const QByteArray& token) { return token.startsWith('<') && !token.startsWith("<<"); };
  // Hex strings count only inside a bfrange or bfchar block; without this the codespace range
  // <0000> <FFFF> would be read as an entry.
  enum { kNone, kRange, kChar } block = kNone;
  for (std::size_t i = 0; i < tokens.size();) {
    const QByteArray& t = tokens[i];
    if (t == "beginbfrange") block = kRange;
    if (t == "beginbfchar") block = kChar;
    if (t == "endbfrange" || t == "endbfchar") block = kNone;
    if (block == kChar && isHex(t) && i + 1 < tokens.size() && isHex(tokens[i + 1])) {
      entries[static_cast<int>(hexOf(t).toUInt(nullptr, 16))] = fromHex(hexOf(tokens[i + 1]));
      i += 2;
      continue;
    }
    if (block == kRange && isHex(t) && i + 2 < tokens.size() && isHex(tokens[i + 1])) {
      const int lo = static_cast<int>(hexOf(t).toUInt(nullptr, 16));
      const int hi = static_cast<int>(hexOf(tokens[i + 1]).toUInt(nullptr, 16));
      // A range has two forms. With a bracket, the list gives one text for each code in turn;
      // reading stops at whichever of range and list ends first, then skips to the closing
      // bracket.
      if (tokens[i + 2] == "[") {
        std::size_t k = i + 3;
        for (int sid = lo; sid <= hi && k < tokens.size() && isHex(tokens[k]); ++sid, ++k)
          entries[sid] = fromHex(hexOf(tokens[k]));
        while (k < tokens.size() && tokens[k] != "]") ++k;
        i = k + 1;
      } else {
        std::u32string first = fromHex(hexOf(tokens[i + 2]));
        // Without a list, the last character goes up by one per code: <0001> <0003> <0041> maps 1
        // to A, 2 to B and 3 to C. An empty text has no last character, so the loop does not run.
        for (int sid = lo; sid <= hi && !first.empty(); ++sid) {
          entries[sid] = first;
          ++first.back();
        }
        i += 3;
      }
      continue;
    }
    ++i;
  }
  entries.erase(0);  // the missing glyph reads as nothing
  return entries;
}

QByteArray writeCMap(const std::map<int, std::u32string>& entries) {
  QByteArray cmap =
      "/CIDInit /ProcSet findresource begin\n"
      "12 dict begin\n"
      "begincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n"
      "/CMapType 2 def\n"
      "1 begincodespacerange\n"
      "<0000> <FFFF>\n"
      "endcodespacerange\n";
  std::vector<std::pair<int, std::u32string>> list(entries.begin(), entries.end());
  // The CMap format allows at most 100 entries in a block, so 250 entries are written as blocks of
  // 100, 100 and 50.
  for (std::size_t start = 0; start < list.size(); start += 100) {
    const std::size_t end = std::min(list.size(), start + 100);
    cmap += QByteArray::number(static_cast<qulonglong>(end - start)) + " beginbfchar\n";
    char sid[8];
    for (std::size_t i = start; i < end; ++i) {
      std::snprintf(sid, sizeof sid, "%04X", static_cast<unsigned>(list[i].first));
      cmap += "<" + QByteArray(sid) + "> <" + toHex(list[i].second) + ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap +=
      "endcmap\n"
      "CMapName currentdict /CMap defineresource pop\n"
      "end\n"
      "end\n";
  return cmap;
}

// Gives the glyph from the font's own character map, without shaping, and 0 when there is none.
quint32 glyphOf(const QRawFont& raw, char32_t c) {
  const QString s = QString::fromUcs4(&c, 1);
  const QList<quint32> glyphs = raw.glyphIndexesForString(s);
  return glyphs.isEmpty() ? 0 : glyphs.front();
}

// One object's place in the file.
struct Replacement {
  // The bytes from start up to, but not including, end are exchanged for the new ones; end may
  // take in the line feed after "endobj".
  qsizetype start = 0;
  qsizetype end = 0;
  QByteArray bytes;
};

}  // namespace

// Looks through the font's "name" table for entry 6, the PostScript name. Records of 12 bytes
// follow a 6-byte header, and their text offsets count from the string area. A Windows or Unicode
// record is returned at once, and the first Macintosh one serves if neither turns up. The result
// is empty when the font has no such entry.
std::string CPdfTextMap::PostScriptName(const QRawFont& font) {
  const QByteArray table = font.fontTable("name");
  const int count = be16(table, 2);
  const int strings = be16(table, 4);
  std::string mac;
  for (int i = 0; i < count; ++i) {
    const int record = 6 + i * 12;
    if (be16(table, record + 6) != 6) continue;
    const int platform = be16(table, record);
    const int length = be16(table, record + 8);
    const int offset = strings + be16(table, record + 10);
    if (offset + length > table.size()) continue;
    if (platform == 3 || platform == 0) {
      std::string name;
      // The text is UTF-16BE and a PostScript name is ASCII, so the low seven bits of each unit
      // are enough.
      for (int k = 0; k + 1 < length; k += 2) name += static_cast<char>(be16(table, offset + k) & 0x7F);
      return name;
    }
    if (platform == 1 && mac.empty()) mac = table.mid(offset, length).toStdString();
  }
  return mac;
}

// m_lastFont and m_lastKey may stay, since that key depends on the font alone. m_added has to go
// together with the glyphs, or Add would skip texts whose glyphs were just forgotten.
void CPdfTextMap::Clear() {
  m_fonts.clear();
  m_names.clear();
  m_added.clear();
}

void CPdfTextMap::Note(const QRawFont& raw, quint32 glyph, char32_t character) {
  const QString key = raw.familyName() + QLatin1Char('\n') + raw.styleName();
  auto named = m_names.find(key);
  // An empty name is remembered too, so a font without one has its table read once and is then
  // passed over.
  if (named == m_names.end()) named = m_names.emplace(key, PostScriptName(raw)).first;
  if (named->second.empty() || glyph == 0) return;
  FontGlyphs& font = m_fonts[named->second];
  if (!font.raw.isValid()) font.raw = raw;
  // The first character noted for a glyph stays. Returning here also keeps the glyph from entering
  // the order twice, which would shift the numbers of those after it.
  if (font.characters.count(glyph)) return;
  font.characters[glyph] = character;
  font.order.push_back(glyph);
}

void CPdfTextMap::Add(const QFont& font, const QString& text) {
  // A text drawn again in the same font gives the glyphs it gave before
  // (postcards repeat their labels, digits and place names page after page).
  if (m_lastKey.isEmpty() || font != m_lastFont) {
    m_lastFont = font;
    m_lastKey = font.key() + QLatin1Char('\n');
  }
  if (!m_added.insert(m_lastKey + text).second) return;
  const QList<uint> characters = text.toUcs4();
  // The glyphs as the text is shaped when drawn: a character may take
  // another glyph than its own in the font's character map (the digits of
  // "TEL 03-1111-2222" do in the Noto CJK fonts), and one the font lacks
  // comes from a fallback font.
  QTextLayout layout(text, font);
  QTextOption option;
  // Without wrapping, one createLine takes the whole text; glyphs left outside a line would be
  // missing from the runs.
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  qsizetype glyphs = 0;
  for (const QGlyphRun& run : runs) glyphs += run.glyphIndexes().size();
  // With equal counts, glyphs and characters are paired one to one in order. Both sides count
  // whole characters, because toUcs4 turns a surrogate pair into one. Each run brings its own raw
  // font, so glyphs from a fallback font are noted under that font.
  if (glyphs == characters.size()) {
    qsizetype k = 0;
    for (const QGlyphRun& run : runs)
      for (const quint32 glyph : run.glyphIndexes()) Note(run.rawFont(), glyph, characters[k++]);
    return;
  }
  // Glyphs that stand for several characters (or none): each character's
  // own glyph in the font.
  const QRawFont raw = QRawFont::fromFont(font);
  if (!raw.isValid()) return;
  for (const uint c : characters)
    if (raw.supportsCharacter(c)) Note(raw, glyphOf(raw, c), c);
}

std::map<int, std::u32string> CPdfTextMap::Entries(const FontGlyphs& font,
                                                   const std::map<int, std::u32string>& old) const {
  // Qt numbers a font's glyphs from 1 in the order they are first drawn;
  // its own entries tell whether that order is the one noted here.
  bool sameOrder = true;
  for (const auto& [sid, text] : old) {
    // Number 1 belongs to the first glyph noted. A number of 0 wraps to a huge index and fails the
    // bounds check below.
    const std::size_t index = static_cast<std::size_t>(sid) - 1;
    if (text.size() != 1 || index >= font.order.size() || glyphOf(font.raw, text[0]) != font.order[index]) {
      sameOrder = false;
      break;
    }
  }
  std::map<int, std::u32string> entries = old;
  // With the order confirmed, every noted glyph gets its entry, including those for which Qt wrote
  // none. If Qt's map is empty, nothing contradicts the order and it is used as well.
  if (sameOrder) {
    for (std::size_t i = 0; i < font.order.size(); ++i)
      entries[static_cast<int>(i) + 1] = std::u32string(1, font.characters.at(font.order[i]));
    return entries;
  }
  // Otherwise each entry Qt wrote is made the character its glyph was drawn for.
  for (auto& [sid, text] : entries) {
    // An entry of several characters, such as a ligature's, cannot be looked up as one glyph and
    // is left alone.
    if (text.size() != 1) continue;
    const auto drawn = font.characters.find(glyphOf(font.raw, text[0]));
    if (drawn != font.characters.end()) text = std::u32string(1, drawn->second);
  }
  return entries;
}

// Replaces the maps of the noted fonts in the file. Returns true when there is nothing to change,
// and false when the file cannot be read or saved or its structure is not the one expected; the
// file on disk is then left as it was.
bool CPdfTextMap::Apply(const std::string& pdfPath) const {
  if (m_fonts.empty()) return true;
  QFile in(QString::fromStdString(pdfPath));
  if (!in.open(QIODevice::ReadOnly)) return false;
  const QByteArray pdf = in.readAll();
  in.close();

  // The cross-reference table: one section from object 0, as Qt writes it.
  const qsizetype startxref = pdf.lastIndexOf("startxref");
  if (startxref < 0) return false;
  const auto xrefAt = numberAt(pdf, startxref + 9);
  if (!xrefAt || *xrefAt <= 0 || *xrefAt >= startxref || !pdf.mid(*xrefAt).startsWith("xref")) return false;
  // "xref", then "0 N", then N lines of 20 bytes.
  qsizetype pos = pdf.indexOf('\n', *xrefAt) + 1;
  const qsizetype rangeEnd = pdf.indexOf('\n', pos);
  const QList<QByteArray> range = pdf.mid(pos, rangeEnd - pos).trimmed().split(' ');
  if (pos <= 0 || rangeEnd < 0 || range.size() != 2 || range[0] != "0") return false;
  const long long count = range[1].toLongLong();
  if (count <= 0) return false;
  pos = rangeEnd + 1;
  // The index is the object number, so free entries are kept as well to hold later objects in
  // place.
  std::vector<qsizetype> offsets;
  std::vector<bool> used;
  for (long long i = 0; i < count; ++i) {
    const QByteArray line = pdf.mid(pos, 20);
    // The 18th character tells used from free, so a shorter line cannot be read.
    if (line.size() < 18) return false;
    offsets.push_back(line.left(10).toLongLong());
    used.push_back(line[17] == 'n');
    pos += 20;
  }
  const qsizetype trailer = pdf.indexOf("trailer", pos - 1);
  if (trailer < 0 || trailer > startxref) return false;

  std::vector<Replacement> replacements;
  for (std::size_t n = 0; n < offsets.size(); ++n) {
    if (!used[n] || offsets[n] <= 0 || offsets[n] >= pdf.size()) continue;
    const qsizetype end = pdf.indexOf("endobj", offsets[n]);
    const qsizetype stream = pdf.indexOf("stream", offsets[n]);
    const QByteArray dict = pdf.mid(offsets[n], (stream >= 0 && stream < end ? stream : end) - offsets[n]);
    if (!dict.contains("/Type0")) continue;
    QByteArray name = nameAfter(dict, "/BaseFont");
    // A subset font's name has six letters and a plus in front, which the font's own name table
    // lacks: "ABCDEF+Sans" is looked up as "Sans".
    if (const qsizetype plus = name.indexOf('+'); plus == 6) name = name.mid(7);
    const auto font = m_fonts.find(name.toStdString());
    const qsizetype ref = dict.indexOf("/ToUnicode");
    if (font == m_fonts.end() || ref < 0) continue;
    // The reference reads like "12 0 R"; its first number is the object that holds the map.
    const auto target = numberAt(dict, ref + 10);
    if (!target || *target <= 0 || static_cast<std::size_t>(*target) >= offsets.size()) return false;
    // The map's object: "<< /Length L >>", its stream and "endobj".
    const qsizetype at = offsets[static_cast<std::size_t>(*target)];
    const QByteArray header = QByteArray::number(*target) + " 0 obj";
    if (!pdf.mid(at).startsWith(header)) return false;
    const qsizetype streamAt = pdf.indexOf("stream", at);
    const QByteArray mapDict = pdf.mid(at, streamAt - at);
    const qsizetype lengthAt = mapDict.indexOf("/Length");
    // A filtered stream is compressed or encoded, and its bytes could not be parsed as a map.
    if (streamAt < 0 || lengthAt < 0 || mapDict.contains("/Filter")) return false;
    const auto length = numberAt(mapDict, lengthAt + 7);
    qsizetype data = streamAt + 6;
    if (pdf.mid(data, 2) == "\r\n") data += 2;
    else if (pdf[data] == '\n') data += 1;
    if (!length || data + *length > pdf.size()) return false;
    // The search starts behind the stream's data, so an "endobj" among those bytes cannot end the
    // object early.
    qsizetype objEnd = pdf.indexOf("endobj", data + *length);
    if (objEnd < 0) return false;
    objEnd += 6;
    if (objEnd < pdf.size() && pdf[objEnd] == '\n') ++objEnd;
    const auto entries = Entries(font->second, parseCMap(pdf.mid(data, *length)));
    const QByteArray cmap = writeCMap(entries);
    replacements.push_back({at, objEnd,
                            header + "\n<< /Length " + QByteArray::number(cmap.size()) + " >>\nstream\n" + cmap +
                                "\nendstream\nendobj\n"});
  }
  if (replacements.empty()) return true;
  std::sort(replacements.begin(), replacements.end(),
            [](const Replacement& a, const Replacement& b) { return a.start < b.start; });
  // Spans must not overlap, or bytes would be copied twice. Two fonts that point to the same map
  // object give the same span twice and end here.
  for (std::size_t i = 1; i < replacements.size(); ++i)
    if (replacements[i].start < replacements[i - 1].end) return false;
  // Adds up the size changes of the replacements that start before an offset. If 300 bytes at 1000
  // become 500, the object at 1000 keeps its place and one at 1600 moves to 1800.
  const auto moved = [&](qsizetype offset) {
    qsizetype shift = 0;
    for (const Replacement& r : replacements)
      if (r.start < offset) shift += r.bytes.size() - (r.end - r.start);
    return offset + shift;
  };

  QByteArray out;
  qsizetype copied = 0;
  for (const Replacement& r : replacements) {
    out += pdf.mid(copied, r.start - copied);
    out += r.bytes;
    copied = r.end;
  }
  out += pdf.mid(copied, *xrefAt - copied);
  const qsizetype newXref = out.size();
  out += "xref\n0 " + QByteArray::number(static_cast<qlonglong>(offsets.size())) + "\n";
  char line[24];
  for (std::size_t n = 0; n < offsets.size(); ++n) {
    // A line has to be exactly 20 bytes, with a space before the line feed, because readers find
    // an object's line by multiplying its number.
    if (used[n])
      std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(moved(offsets[n])));
    else
      std::snprintf(line, sizeof line, "%010lld 65535 f \n", static_cast<long long>(offsets[n]));
    out += line;
  }
  // The trailer is copied unchanged: it names objects by number, and neither the numbers nor their
  // count have changed.
  out += pdf.mid(trailer, startxref - trailer);
  out += "startxref\n" + QByteArray::number(static_cast<qlonglong>(newXref)) + "\n%%EOF\n";

  QSaveFile save(QString::fromStdString(pdfPath));
  if (!save.open(QIODevice::WriteOnly)) return false;
  // The result needs no check here: QSaveFile remembers a failed write, and commit then returns
  // false and leaves the old file in place.
  save.write(out);
  return save.commit();
}
