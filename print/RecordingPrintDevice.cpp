/*
 * Notes each drawing and document call as an entry in one list instead of printing, and answers
 * measuring calls with plain arithmetic. The sizes depend only on the current font height and the
 * given device metrics, so they are the same on every computer whatever fonts are installed. The
 * order of document calls is not checked, only noted.
 */
#include "RecordingPrintDevice.h"

#include "Cp932.h"

int CRecordingPrintDevice::GetDeviceCaps(DevCap cap) const {
  switch (cap) {
    case DevCap::LogPixelsX: return m_metrics.logPixelsX;
    case DevCap::LogPixelsY: return m_metrics.logPixelsY;
    case DevCap::HorzRes: return m_metrics.horzRes;
    case DevCap::VertRes: return m_metrics.vertRes;
    case DevCap::PhysicalWidth: return m_metrics.physicalWidth;
    case DevCap::PhysicalHeight: return m_metrics.physicalHeight;
    case DevCap::PhysicalOffsetX: return m_metrics.physicalOffsetX;
    case DevCap::PhysicalOffsetY: return m_metrics.physicalOffsetY;
  }
  return 0;
}

// The sign of the height makes no difference here: -40 and 40 both give 40. Height 0 means ten
// points, so 600 dots per inch give 83.
int CRecordingPrintDevice::EmSize() {
  const int h = CurrentFont().height;
  if (h < 0) return -h;
  if (h > 0) return h;
  return m_metrics.logPixelsY * 10 / 72;
}

int CRecordingPrintDevice::FontHeight() { return EmSize(); }

// Cut to a whole number: an em of 83 gives 73.
int CRecordingPrintDevice::FontAscent() { return static_cast<int>(EmSize() * 0.88); }

int CRecordingPrintDevice::RunWidth(const std::string& text) {
  // Half an em for each byte that cp932::byteLength counts. The product is formed before halving,
  // so 3 bytes at em 21 give 31 and not 30.
  return static_cast<int>(cp932::byteLength(text)) * EmSize() / 2;
}

// Font and pen are copied as they are now, so later changes do not alter the entry. The caller
// adds the coordinates through m_ops.back(), which must happen before the next Record, as a
// growing list may move its entries.
void CRecordingPrintDevice::Record(RecordedOp::Kind kind, const std::string& text) {
  RecordedOp op;
  op.kind = kind;
  op.text = text;
  op.font = CurrentFont();
  op.pen = CurrentPen();
  m_ops.push_back(std::move(op));
}

void CRecordingPrintDevice::PaintRun(int x, int y, const std::string& text, const PrintRect* clip) {
  Record(RecordedOp::Text, text);
  auto& op = m_ops.back();
  op.x = x;
  op.y = y;
  // Without a clip the entry's clipped flag and rectangle stay at their defaults.
  if (clip) {
    op.clipped = true;
    op.rect = *clip;
  }
}

void CRecordingPrintDevice::PaintLine(int x1, int y1, int x2, int y2) {
  Record(RecordedOp::Line);
  auto& op = m_ops.back();
  op.x = x1;
  op.y = y1;
  op.x2 = x2;
  op.y2 = y2;
}

void CRecordingPrintDevice::PaintRect(const PrintRect& rect, int ellipseWidth, int ellipseHeight) {
  Record(RecordedOp::Rect);
  auto& op = m_ops.back();
  op.rect = rect;
  op.ellipseWidth = ellipseWidth;
  op.ellipseHeight = ellipseHeight;
}

bool CRecordingPrintDevice::StartDoc(const std::string& docName) {
  Record(RecordedOp::StartDoc, docName);
  return true;
}

bool CRecordingPrintDevice::EndDoc() {
  Record(RecordedOp::EndDoc);
  return true;
}

void CRecordingPrintDevice::AbortDoc() { Record(RecordedOp::AbortDoc); }

bool CRecordingPrintDevice::StartPage() {
  // The failure happens once: the flag is cleared, nothing is recorded, and the next StartPage
  // succeeds.
  if (m_failStartPage) {
    m_failStartPage = false;
    return false;
  }
  Record(RecordedOp::StartPage);
  return true;
}

bool CRecordingPrintDevice::EndPage() {
  Record(RecordedOp::EndPage);
  return true;
}

// Returns copies in drawing order, so changing them leaves the recording as it is.
std::vector<RecordedOp> CRecordingPrintDevice::TextOps() const {
  std::vector<RecordedOp> out;
  for (const auto& op : m_ops)
    if (op.kind == RecordedOp::Text) out.push_back(op);
  return out;
}
