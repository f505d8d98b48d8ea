// The print device over a QPrinter: a CUPS printer or a PDF file at a fixed
// resolution. Coordinates are printer pixels with the origin at the top-left
// corner of the printable area, as on a printer device context.
#pragma once

#include "PdfTextMap.h"
#include "PrintDevice.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <memory>
#include <optional>

class QPrinter;

class CQtPrintDevice : public CPrintDevice {
 public:
  // Takes over a printer set up elsewhere (a print dialog, the factories below).
  explicit CQtPrintDevice(std::unique_ptr<QPrinter> printer);
  ~CQtPrintDevice() override;

  // A PDF file at dpi dots per inch on the paper with that Windows paper code
  // (A4 when the code is unknown), with the same unprintable margin on every
  // side.
  static std::unique_ptr<CQtPrintDevice> ForPdf(const std::string& path, int dpi, int paperId, int orientation,
                                                double marginMm = 0.0);
  // The named printer at its own resolution; null when there is no such printer.
  static std::unique_ptr<CQtPrintDevice> ForPrinter(const std::string& printerName, int paperId, int orientation);

  QPrinter& Printer() { return *m_printer; }

  int GetDeviceCaps(DevCap cap) const override;
  bool StartDoc(const std::string& docName) override;
  bool EndDoc() override;
  void AbortDoc() override;
  bool StartPage() override;
  bool EndPage() override;

 protected:
  int EmSize() override;
  int FontHeight() override;
  int FontAscent() override;
  int RunWidth(const std::string& text) override;
  void PaintRun(int x, int y, const std::string& text, const PrintRect* clip) override;
  void PaintLine(int x1, int y1, int x2, int y2) override;
  void PaintRect(const PrintRect& rect, int ellipseWidth, int ellipseHeight) override;
  void FontChanged() override;
  void PenChanged() override;

 private:
  const QFontMetricsF& Metrics();
  void ApplyPen();

  bool WritesPdf() const;

  std::unique_ptr<QPrinter> m_printer;
  QPainter m_painter;
  // What a PDF file's text layer must read, noted as the runs are drawn.
  CPdfTextMap m_textMap;
  QFont m_qfont;
  std::optional<QFontMetricsF> m_metrics;
  int m_em = 0;
  int m_pagesStarted = 0;
};
