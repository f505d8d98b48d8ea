// Where the chart views come from in the running program: the data pane
// switches to the chart view of a selected chart, and the new-chart commands
// open a chart view in a frame of its own.
#pragma once

class CDovraApp;
class CDovraDoc;
class CSplitFrame;
class IMainWindow;

// Makes the data pane follow chart selections (the frame owns what it makes).
void InstallChartPanes(CDovraApp& app, CDovraDoc& doc, CSplitFrame* frame);
// A new first-visit chart of the selected patient, or a new return visit of
// the selected first-visit chart, in a frame of its own; kind is
// dovra::kKindIniDovra or dovra::kKindReDovra.
bool OpenNewChart(CDovraApp& app, IMainWindow& frame, int kind);
