// Measuring for print layouts: whether a text fits a box (horizontal and
// vertical writing), millimetres to device units and back, the printer's
// unprintable margins, alignment keywords and fonts. Layout items are given
// in millimetres; 25.4 millimetres make an inch.
#pragma once

#include "PrintDevice.h"
#include "PrintItem.h"
#include "TextHelpers.h"

#include <string>

// Fit checks. The text is cut into lines at CR LF, a lone CR and a tab (a
// lone LF is dropped), each line trimmed of blanks. For each line the record
// gets its start and length in the original text and the bytes at its end
// that do not fit; cuts fall only between characters. True when any line is
// cut. The record's name and userData are left alone.
//
// Horizontal: a line fits as far as it stays narrower than the box less 70
// device units; lineLimit is 1 for kSingleLine, else the box height over the
// height of "あ".
bool CheckExtentHorz(CPrintDevice& dc, const PrintRect& box, unsigned format, const std::string& text,
                     TextFitInfo& info);
// Vertical (the device's current font writes vertically): a line fits as far
// as its length along the column is not above the box height (nothing is cut
// in a box of no height); lineLimit is the box width over the column width
// of the last line with text (0 for a box of no width).
bool CheckExtentVert(CPrintDevice& dc, const PrintRect& box, const std::string& text, TextFitInfo& info);

// Units. Millimetres as doubles are cut towards 0.
int MMToDeviceX(CPrintDevice& dc, double mm);
int MMToDeviceY(CPrintDevice& dc, double mm);
double DeviceToMMX(CPrintDevice& dc, int units);
double DeviceToMMY(CPrintDevice& dc, int units);
// Whole millimetres in integer arithmetic: x * LOGPIXELSX * 10 / 254.
PrintPoint MMToDevice(CPrintDevice& dc, const PrintPoint& mm);
PrintRect MMRectToDevice(CPrintDevice& dc, const PrintPoint& topLeftMM, const PrintPoint& bottomRightMM);
// With a negative left only top and bottom are converted and the default
// rectangle's left and right stay; otherwise all four are converted.
PrintRect MMItemRectToDevice(CPrintDevice& dc, const PrintRect& defaultRect, int left, int top, int right,
                             int bottom);

// Printer geometry, in device units.
PrintSize GetPhysicalPageSize(CPrintDevice& dc);
// The unprintable margins on the four sides.
PrintRect GetPrinterMargins(CPrintDevice& dc);
// The printable area in physical page coordinates.
PrintRect GetPrintableRect(CPrintDevice& dc);

// "Left" kLeft, "Center" kCenter, "Right" kRight (exactly), anything else kLeft.
unsigned GetAlignFormat(const std::string& keyword);

// A font of pointTenths tenths of a point for the device.
PrintFont CreatePointFont(CPrintDevice& dc, int pointTenths, const std::string& face);
// Weight 700 when bold, else 400.
PrintFont CreateTextFont(const std::string& face, int height, bool bold, bool underline);
// A font turned by escapement (tenths of a degree; 2700 writes vertically).
PrintFont CreateRotatedFont(int height, int escapement, int orientation, bool bold, const std::string& face);

// Traces the widths of "a" to "z" in that face and size.
void CheckTexTExtent(CPrintDevice& dc, const std::string& face, int pointSize);
