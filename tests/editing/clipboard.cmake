# Cut, copy, paste, deleting the selection and the format painter, without widgets.
orvane_add_test(orvane_clipboard_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ClipboardTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PasteTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FormatPainterTest.cpp
  LIBS orvane_core
  LABELS core)
