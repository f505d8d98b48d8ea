# The appointment server program: its settings, data manager and verbs, the
# holiday update, the application and the main dialog.
list(APPEND PLAN_SERVER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PlanSvrIniFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SCH_SvrDataManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AppointVerbs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KyusinVerbs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HolidayVerbs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PatientVerbs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HolidayUpdate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlanServerApp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlanServerDlg.cpp)
set(PLAN_SERVER_MAIN ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
