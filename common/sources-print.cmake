list(APPEND COMMON_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PrintItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordingPrintDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtPrintDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintMeasure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Printers.cpp)
list(APPEND COMMON_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/PrintTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/PrintMeasureTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/PrintPdfTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/PrintersTest.cpp)
list(APPEND COMMON_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/VersionText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SplashWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvAboutDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvColorSettingModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvColorSettingDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvVFileDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvLoginModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvVLoginDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvVPasswordSettingDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvPasswordCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/YubinSelectDlg.cpp)
# The product version comes from the build, not from a resource.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/VersionText.cpp PROPERTIES
  COMPILE_DEFINITIONS "ORLO_PRODUCT_VERSION=\"${PROJECT_VERSION}\"")
list(APPEND COMMON_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/DialogModelsTest.cpp)
list(APPEND COMMON_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/DialogWidgetsTest.cpp)
