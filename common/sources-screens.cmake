list(APPEND COMMON_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MessageBoxService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UnseenBoxes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WaitCursor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowHelpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvKeyRouter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvVFKeyMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvDialogLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvFormLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvAnchorLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControlSpeech.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvInputScope.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvIntegerEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvVComboBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvVIntegerComboBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvVListCtrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvVFlexGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvVDialogBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvFormViewBase.cpp)
list(APPEND COMMON_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/ScreenTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ScreenLogicTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ScreenWidgetTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/WindowHelpersTest.cpp)
