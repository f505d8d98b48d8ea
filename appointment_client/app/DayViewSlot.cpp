#include "DayViewSlot.h"

#include "AppointViewHost.h"
#include "NullView.h"
#include "ZezidiruDoc.h"

// Until the day view is built, the empty view stands in its place.
IAppointView* MakeDayView(IAppointViewHost& host, QWidget* parent) { return new CNullView(host.Document(), parent); }
