// Where the main frame gets its day view (view 102) from.
#pragma once

class IAppointView;
class IAppointViewHost;
class QWidget;

// A new day view, a child of parent (which owns it).
IAppointView* MakeDayView(IAppointViewHost& host, QWidget* parent);
