# The main window's cut, copy, paste, delete and format painter offscreen, and the
# painter's options dialog; copy in one program and paste in another under Xvfb.
find_package(Qt6 REQUIRED COMPONENTS Test)
orvane_add_test(orvane_ui_clipboard_tests
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/bus/FakeBusLibrary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClipboardAcrossProgramsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClipboardFormTest.cpp
  LIBS orvane_ui orvane_ui_test_support Qt6::Test
  LABELS ui)
if(TARGET orvane_ui_clipboard_tests)
  target_include_directories(orvane_ui_clipboard_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/..
    ${PROJECT_SOURCE_DIR}/tests)
endif()
