// A print device with fixed metrics that records what is drawn, for checking
// layouts and fit checks without a printer. Every half-width character is
// half an em wide, every full-width one a whole em; a line is one em high.
#pragma once

#include "PrintDevice.h"

#include <vector>

struct RecordingMetrics {
  int logPixelsX = 600;
  int logPixelsY = 600;
  int physicalWidth = 4960;  // A4 at 600 dpi
  int physicalHeight = 7016;
  int physicalOffsetX = 100;
  int physicalOffsetY = 100;
  int horzRes = 4760;
  int vertRes = 6816;
};

struct RecordedOp {
  enum Kind { Text, Line, Rect, StartDoc, EndDoc, AbortDoc, StartPage, EndPage };
  Kind kind = Text;
  // Text: the run's top-left corner; Line: from (x, y) to (x2, y2).
  int x = 0;
  int y = 0;
  int x2 = 0;
  int y2 = 0;
  PrintRect rect;  // Rect: the outline; Text: the clip (when clipped)
  bool clipped = false;
  int ellipseWidth = 0;
  int ellipseHeight = 0;
  std::string text;  // Text: the run; StartDoc: the document name
  PrintFont font;
  PrintPen pen;
};

class CRecordingPrintDevice : public CPrintDevice {
 public:
  explicit CRecordingPrintDevice(const RecordingMetrics& metrics = RecordingMetrics()) : m_metrics(metrics) {}

  int GetDeviceCaps(DevCap cap) const override;
  bool StartDoc(const std::string& docName) override;
  bool EndDoc() override;
  void AbortDoc() override;
  bool StartPage() override;
  bool EndPage() override;

  const std::vector<RecordedOp>& Ops() const { return m_ops; }
  void ClearOps() { m_ops.clear(); }
  // The text runs only, in drawing order.
  std::vector<RecordedOp> TextOps() const;
  // Makes the next StartPage fail (a printer that stops).
  void FailNextStartPage() { m_failStartPage = true; }

 protected:
  int EmSize() override;
  int FontHeight() override;
  int FontAscent() override;
  int RunWidth(const std::string& text) override;
  void PaintRun(int x, int y, const std::string& text, const PrintRect* clip) override;
  void PaintLine(int x1, int y1, int x2, int y2) override;
  void PaintRect(const PrintRect& rect, int ellipseWidth, int ellipseHeight) override;

 private:
  void Record(RecordedOp::Kind kind, const std::string& text = std::string());

  RecordingMetrics m_metrics;
  std::vector<RecordedOp> m_ops;
  bool m_failStartPage = false;
};
