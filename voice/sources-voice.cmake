list(APPEND VOICE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SpeechGuard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundLibraryReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XPReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PcTalker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FocusTalk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Orca.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoiceReader.cpp)
list(APPEND VOICE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/FakeSpeechDispatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/VoiceReaderTest.cpp)

# Substitutes of the screen readers' speech libraries, one per reader, with
# the reader's entry points; they land beside the Voice library, which loads
# them from its own folder:
#   XP Reader  SOUNDP.dll        -> libSOUNDP.so
#   PC-Talker  PCTKUSR.dll       -> libPCTKUSR.so
#   FocusTalk  FocusTalkExt.dll  -> libFocusTalkExt.so
# The Orca driver speaks through the same engine, built into the Voice
# library. Each library keeps its own engine: hidden, its functions are
# never bound to another library's copy.
add_library(voice_speech_engine OBJECT ${CMAKE_CURRENT_LIST_DIR}/substitutes/SpeechEngine.cpp)
target_link_libraries(voice_speech_engine PUBLIC PkgConfig::SPEECHD)
set_target_properties(voice_speech_engine PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
foreach(_sub SOUNDP PCTKUSR FocusTalkExt)
  add_library(voice_sub_${_sub} SHARED ${CMAKE_CURRENT_LIST_DIR}/substitutes/${_sub}.cpp)
  target_link_libraries(voice_sub_${_sub} PRIVATE voice_speech_engine PkgConfig::SPEECHD)
  set_target_properties(voice_sub_${_sub} PROPERTIES OUTPUT_NAME ${_sub})
  list(APPEND VOICE_EXTRA_TARGETS voice_sub_${_sub})
endforeach()
