/*
 * Draws through one QPainter that is active from StartDoc to EndDoc or AbortDoc; outside that span
 * the painting methods do nothing. Font and pen changes may come at any time: the font is turned
 * into a QFont at once, the pen reaches the painter when it is active, and StartDoc applies both.
 * Measuring works without a document, from metrics built on first use and dropped when the font
 * changes. For a PDF file the drawn runs are also noted, and EndDoc uses them on the finished
 * file.
 */
#include "QtPrintDevice.h"

#include "Trace.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace {

// Red is in the lowest byte, as in a Windows COLORREF: 0x336699 gives red 0x99, green 0x66 and
// blue 0x33.
QColor fromColorRef(unsigned c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QPageSize pageSizeFor(int paperId) {
  const QPageSize::PageSizeId id = QPageSize::id(paperId);
  return QPageSize(id == QPageSize::Custom ? QPageSize::A4 : id);
}

QPageLayout::Orientation orientationFor(int orientation) {
  return orientation == kOrientLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

}  // namespace

// The printer must not be null: FontChanged measures with it straight away, so that a font and an
// em size exist before the first call.
CQtPrintDevice::CQtPrintDevice(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer)) { FontChanged(); }

// The painter is ended while the printer it draws on still exists.
CQtPrintDevice::~CQtPrintDevice() {
  if (m_painter.isActive()) m_painter.end();
}

std::unique_ptr<CQtPrintDevice> CQtPrintDevice::ForPdf(const std::string& path, int dpi, int paperId,
                                                       int orientation, double marginMm) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdString(path));
  printer->setResolution(dpi);
  // Without full page mode the painter's origin is the corner of the printable area, which the
  // coordinates of this class rely on.
  printer->setFullPage(false);
  printer->setPageLayout(QPageLayout(pageSizeFor(paperId), orientationFor(orientation),
                                     QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter));
  return std::make_unique<CQtPrintDevice>(std::move(printer));
}

std::unique_ptr<CQtPrintDevice> CQtPrintDevice::ForPrinter(const std::string& printerName, int paperId,
                                                           int orientation) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printerName));
  if (info.isNull()) return nullptr;
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  printer->setFullPage(false);
  // A code of 0 or less leaves the printer's own paper, while a positive code Qt does not know
  // selects A4 through pageSizeFor.
  if (paperId > 0) printer->setPageSize(pageSizeFor(paperId));
  printer->setPageOrientation(orientationFor(orientation));
  return std::make_unique<CQtPrintDevice>(std::move(printer));
}

// The resolution is the same in both directions. Sizes come from the printable rectangle and
// physical sizes from the whole paper; the offsets are the distance between their corners, so a
// PDF with margin 0 has offsets of 0.
int CQtPrintDevice::GetDeviceCaps(DevCap cap) const {
  const QRectF paper = m_printer->paperRect(QPrinter::DevicePixel);
  const QRectF page = m_printer->pageRect(QPrinter::DevicePixel);
  switch (cap) {
    case DevCap::LogPixelsX:
    case DevCap::LogPixelsY: return m_printer->resolution();
    case DevCap::HorzRes: return static_cast<int>(std::lround(page.width()));
    case DevCap::VertRes: return static_cast<int>(std::lround(page.height()));
    case DevCap::PhysicalWidth: return static_cast<int>(std::lround(paper.width()));
    case DevCap::PhysicalHeight: return static_cast<int>(std::lround(paper.height()));
    case DevCap::PhysicalOffsetX: return static_cast<int>(std::lround(page.left() - paper.left()));
    case DevCap::PhysicalOffsetY: return static_cast<int>(std::lround(page.top() - paper.top()));
  }
  return 0;
}

void CQtPrintDevice::FontChanged() {
  const PrintFont& font = CurrentFont();
  m_qfont = QFont(QString::fromStdString(InstalledFace(font.faceName)));
  // A weight of 0 or less means the normal 400; others are held within the 1 to 1000 that Qt
  // accepts.
  m_qfont.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight > 0 ? font.weight : 400, 1, 1000)));
  m_qfont.setItalic(font.italic);
  m_qfont.setUnderline(font.underline);
  m_qfont.setHintingPreference(QFont::PreferNoHinting);
  int em = 0;
  // The sign of the height follows the Windows font convention: negative is the em size itself,
  // positive is the height of the whole cell, and 0 asks for a default.
  if (font.height < 0) {
    em = -font.height;
  } else if (font.height > 0) {
    // A cell height: the em that gives a cell of that height in this face.
    QFont probe = m_qfont;
    // Measured at a large size so that rounding hardly matters. If the face is 1200 high at 1000
    // pixels, a cell height of 100 gives an em of 100 * 1000 / 1200, rounded to 83.
    probe.setPixelSize(1000);
    const QFontMetricsF fm(probe, m_printer.get());
    em = fm.height() > 0 ? static_cast<int>(std::lround(font.height * 1000.0 / fm.height())) : font.height;
  } else {
    // Ten points: at 600 dots per inch 600 * 10 / 72 is 83, cut to a whole number.
    em = m_printer->resolution() * 10 / 72;
  }
  // Qt does not take a pixel size of 0 or less, so very small heights end at 1.
  m_em = std::max(em, 1);
  m_qfont.setPixelSize(m_em);
  // The old metrics belong to the previous font; Metrics() builds new ones when they are next
  // needed.
  m_metrics.reset();
  if (m_painter.isActive()) m_painter.setFont(m_qfont);
}

const QFontMetricsF& CQtPrintDevice::Metrics() {
  // The printer is passed along so that widths are measured at its resolution and not at the
  // screen's.
  if (!m_metrics) m_metrics.emplace(m_qfont, m_printer.get());
  return *m_metrics;
}

int CQtPrintDevice::EmSize() { return m_em; }

int CQtPrintDevice::FontHeight() { return static_cast<int>(std::lround(Metrics().ascent() + Metrics().descent())); }

int CQtPrintDevice::FontAscent() { return static_cast<int>(std::lround(Metrics().ascent())); }

int CQtPrintDevice::RunWidth(const std::string& text) {
  // Rounded up, so the whole-number width is not less than the measured advance.
  return static_cast<int>(std::ceil(Metrics().horizontalAdvance(QString::fromStdString(text))));
}

void CQtPrintDevice::ApplyPen() {
  const PrintPen& pen = CurrentPen();
  QPen qpen(fromColorRef(pen.color));
  // Qt treats width 0 as a special hairline pen, so a line is at least one device pixel wide.
  qpen.setWidth(std::max(pen.width, 1));
  qpen.setCapStyle(Qt::RoundCap);
  qpen.setJoinStyle(Qt::RoundJoin);
  m_painter.setPen(qpen);
}

void CQtPrintDevice::PenChanged() {
  if (m_painter.isActive()) ApplyPen();
}

void CQtPrintDevice::PaintRun(int x, int y, const std::string& text, const PrintRect* clip) {
  if (!m_painter.isActive()) return;
  // Clip, font and text colour last for this run only. Without save and restore the text colour
  // would stay as the pen of the following lines and the clip would cut later drawing.
  m_painter.save();
  if (clip) m_painter.setClipRect(QRect(clip->left, clip->top, clip->Width(), clip->Height()));
  const QString qs = QString::fromStdString(text);
  if (BkMode() == kOpaque)
    m_painter.fillRect(QRectF(x, y, Metrics().horizontalAdvance(qs), FontHeight()), fromColorRef(BkColor()));
  m_painter.setFont(m_qfont);
  m_painter.setPen(fromColorRef(TextColor()));
  // y is the top of the text but Qt draws from the baseline, hence the added ascent.
  m_painter.drawText(QPointF(x, y + Metrics().ascent()), qs);
  if (WritesPdf()) m_textMap.Add(m_qfont, qs);
  m_painter.restore();
}

void CQtPrintDevice::PaintLine(int x1, int y1, int x2, int y2) {
  if (!m_painter.isActive()) return;
  // Uses the pen that ApplyPen left in the painter.
  m_painter.drawLine(QPoint(x1, y1), QPoint(x2, y2));
}

void CQtPrintDevice::PaintRect(const PrintRect& rect, int ellipseWidth, int ellipseHeight) {
  if (!m_painter.isActive()) return;
  m_painter.save();
  // With no brush only the outline is drawn, and what lies inside stays visible.
  m_painter.setBrush(Qt::NoBrush);
  const QRectF r(rect.left, rect.top, rect.Width(), rect.Height());
  // The ellipse sizes are full diameters and Qt wants radii: 20 x 10 becomes 10 and 5. If either
  // is 0 or less the corners are square.
  if (ellipseWidth > 0 && ellipseHeight > 0)
    m_painter.drawRoundedRect(r, ellipseWidth / 2.0, ellipseHeight / 2.0);
  else
    m_painter.drawRect(r);
  m_painter.restore();
}

bool CQtPrintDevice::StartDoc(const std::string& docName) {
  // A second StartDoc before the first document has ended is refused and leaves that document
  // running.
  if (m_painter.isActive()) return false;
  m_printer->setDocName(QString::fromStdString(docName));
  if (!m_painter.begin(m_printer.get())) return false;
  m_pagesStarted = 0;
  m_textMap.Clear();
  m_painter.setFont(m_qfont);
  ApplyPen();
  return true;
}

bool CQtPrintDevice::StartPage() {
  if (!m_painter.isActive()) return false;
  // Starting the painter already opens the first page, so newPage is called from the second
  // StartPage on: three pages need two calls. A failed newPage is not counted.
  if (m_pagesStarted > 0 && !m_printer->newPage()) return false;
  ++m_pagesStarted;
  return true;
}

// Nothing is sent here; the page is finished by the next StartPage or by EndDoc.
bool CQtPrintDevice::EndPage() { return m_painter.isActive(); }

bool CQtPrintDevice::WritesPdf() const {
  return m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty();
}

bool CQtPrintDevice::EndDoc() {
  if (!m_painter.isActive()) return false;
  // The painter must end before the text map is applied, since only then is the file written. A
  // failed text pass is traced but the document still counts as printed.
  if (!m_painter.end()) return false;
  // The file is complete: its text layer is made to read as drawn.
  if (WritesPdf() && !m_textMap.Apply(m_printer->outputFileName().toStdString()))
    WriteTrace("[CQtPrintDevice::EndDoc] ▲ PDF の文字情報を書き直せません <%s>\n",
               m_printer->outputFileName().toUtf8().constData());
  m_textMap.Clear();
  return true;
}

void CQtPrintDevice::AbortDoc() {
  if (!m_painter.isActive()) return;
  // The printer is told to abort while the document is still open; ending the painter then frees
  // it for another StartDoc.
  m_printer->abort();
  m_painter.end();
}
