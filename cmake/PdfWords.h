// The words of a printed PDF page as pdftotext -bbox reads them, for tests
// that check where text lands on the paper. Header-only, for test programs
// that link Qt Core.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <string>
#include <vector>

namespace testsupport {

// One word with its box in points from the paper's top-left corner.
struct PdfWord {
  std::string text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The words of one page (from 1), as the file's text layer reads; empty
// when pdftotext cannot read the file.
inline std::vector<PdfWord> PdfWords(const std::string& pdfPath, int page = 1) {
  QProcess p;
  const QString number = QString::number(page);
  p.start("pdftotext", {"-bbox", "-f", number, "-l", number, QString::fromStdString(pdfPath), "-"});
  std::vector<PdfWord> words;
  if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    p.kill();
    p.waitForFinished(2000);
    return words;
  }
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  static const QRegularExpression re(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    words.push_back({m.captured(5).toStdString(), m.captured(1).toDouble(),
                     m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()});
  }
  return words;
}

}  // namespace testsupport
