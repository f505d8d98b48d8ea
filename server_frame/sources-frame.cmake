# The server frame both servers share: request frames and answers, the
# connection manager and its sockets, the same-server check, the settings,
# the main dialog and its small dialogs.
list(APPEND SERVER_FRAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RequestFrameReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VerbTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SVRClientSocket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServerSocket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UDPSocket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServerDataManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TcpSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServerApp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServerDlgModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServerDlgBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartupSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartupSettingsDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileInfoDialog.cpp)
list(APPEND SERVER_FRAME_TEST_SOURCES)
list(APPEND SERVER_FRAME_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/FrameProtocolTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ServerDataManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/TcpSettingsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ServerDlgModelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/UDPSocketTest.cpp)
