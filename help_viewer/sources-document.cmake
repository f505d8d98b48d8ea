# The manual file, its document and the contents tree, without a widget.
list(APPEND HELP_DOCUMENT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ManualFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OrloHelpDoc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IndexTree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextViewModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameKeys.cpp)
list(APPEND HELP_VIEWER_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/OrloHelpDocTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/IndexTreeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/TextViewModelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ShippedManualsTest.cpp)
