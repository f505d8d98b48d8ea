// The appointment client's command IDs, view IDs and document hints, named
// once for the frame, the views and the calendar.
#pragma once

namespace zezidiru {

// Views, by their window IDs.
constexpr int kMonthViewId = 101;
constexpr int kDayViewId = 102;
constexpr int kNullViewId = 194;

// Document hints.
constexpr int kHintColours = 1026;
constexpr int kHintDateChanged = 1027;
constexpr int kHintReload = 1030;

// Commands of the frame.
constexpr unsigned ID_VIEW_DAY = 32771;
constexpr unsigned ID_VIEW_MONTH = 32772;
constexpr unsigned ID_OPEN_CHART = 32775;
constexpr unsigned ID_ALL_GUIDE = 32779;
constexpr unsigned ID_COLOUR_SETTING = 32778;
constexpr unsigned ID_PASSWORD_SETTING = 32824;
constexpr unsigned ID_PASSWORD_CHANGE = 32825;
constexpr unsigned ID_HELP_VIEW = 32826;
constexpr unsigned ID_SEARCH = 32830;
constexpr unsigned ID_CONNECT_SERVER = 32831;
constexpr unsigned ID_RELOAD = 32834;
constexpr unsigned ID_OPEN_SERVER = 32837;
constexpr unsigned ID_APP_ABOUT = 57664;
constexpr unsigned ID_APP_EXIT = 57665;

// Commands of the views.
constexpr unsigned ID_READ_DAY = 32776;
constexpr unsigned ID_NEW_APPOINT = 32780;
constexpr unsigned ID_UPDATE_APPOINT = 32781;
constexpr unsigned ID_DELETE_APPOINT = 32782;
constexpr unsigned ID_TODAY = 32786;
constexpr unsigned ID_GO_DAY = 32787;
constexpr unsigned ID_GO_MONTH = 32788;
constexpr unsigned ID_KYUSIN_RANGE = 32793;
// The closed-day commands: five kinds per group, public holidays first.
constexpr unsigned ID_KYUSIN_HOLIDAY_FIRST = 32794;  // 32794-32798, group 4
constexpr unsigned ID_KYUSIN_DAY_FIRST = 32799;      // 32799-32818, groups 0-3
constexpr unsigned ID_KYUSIN_LAST = 32818;

}  // namespace zezidiru
