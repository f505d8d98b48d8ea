// The main window's condition search (F7) and chart summary (F8): both ask
// the search conditions first; the search hands them to the patient tree,
// the summary to its own view in a frame of its own.
#pragma once

class CDovraApp;
class CDovraDoc;
class CDovraSummaryView;
class IMainWindow;

// The open summary view of the document, or null.
CDovraSummaryView* FindSummaryView(CDovraDoc& document);
void RunConditionSearch(CDovraApp& app, IMainWindow& frame);
void RunSummary(CDovraApp& app, IMainWindow& frame);
